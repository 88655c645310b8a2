// The inventory bar: slot taps and the close control (ItemWakuVesk), the slot
// pictures (IconShowDelVesk) and the four overlay pictures (ItemIconVesk).
#pragma once

#include <array>

#include "engine/engine.h"

namespace game {

// Ten slots, slot n always item n. The selection frames are shown and hidden here and
// by the use actions that use an item up; the flags hold the selection itself.
class ItemWakuVesk : public engine::Component {
 public:
  std::array<engine::Object*, 10> Waku{};  // Waku1 .. Waku10
  engine::Object* PanelItems = nullptr;

  // ITEM01waku .. ITEM10waku: select slot n, or deselect it when it is the selected one.
  void tap_slot(int n);
  void ITEM_CLOSE();
  // No selection survives a reload or a restore.
  void awake() override;

  static void describe(engine::TypeBuilder<ItemWakuVesk>& t);

 private:
  void select(int n);    // ITEM<n>wakuON
  void deselect(int n);  // ITEM<n>wakuOFF
  engine::Object* frame(int n) const;
};

// Slot picture n is shown exactly while item n is held and not used up.
class IconShowDelVesk : public engine::Component {
 public:
  std::array<engine::Object*, 10> Item{};  // Item1 .. Item10

  void icon_step(int n);  // Icon1SD .. Icon10SD
  void update() override;
  static void describe(engine::TypeBuilder<IconShowDelVesk>& t);
};

// The overlay pictures of items 1, 5, 8 and 9 (rows in game/items/props_table.h).
class ItemIconVesk : public engine::Component {
 public:
  engine::Object* Icon1_1 = nullptr;
  engine::Object* Icon5_1 = nullptr;
  engine::Object* Icon8_1 = nullptr;
  engine::Object* Icon9_1 = nullptr;

  void overlay_step(int row);
  void update() override;
  static void describe(engine::TypeBuilder<ItemIconVesk>& t);
};

}  // namespace game
