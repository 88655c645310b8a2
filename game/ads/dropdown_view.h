// How a drop-down looks and is used in a scene: the caption that shows its selected
// entry, and the list a player opens to pick another entry.
#pragma once

#include <vector>

#include "engine/engine.h"

namespace game {

// Keeps this object's label (and `picture`'s image, if set) showing the selected
// entry of `dropdown`: at once when the selection changes, and every frame.
class DropdownCaption : public engine::Component {
 public:
  engine::Object* dropdown = nullptr;
  engine::Object* picture = nullptr;

  void Refresh();
  void awake() override;
  void start() override { Refresh(); }
  void update() override { Refresh(); }
  static void describe(engine::TypeBuilder<DropdownCaption>& t);
};

// The list of `dropdown`'s entries, ten rows at a time, in the drop-down's order. `List` is
// the panel shown while it is open; its children Row0 .. Row9 (each with a child "Text"
// label and a child "Picture" image) show the entries, and tapping a row picks that entry
// as a player would. It scrolls as a phone's list does: dragged with the finger, flung on
// with the speed the finger had, slowing to a stop; Up and Down turn a page.
class DropdownPopup : public engine::Component {
 public:
  static constexpr int kRows = 10;
  engine::Object* dropdown = nullptr;
  engine::Object* List = nullptr;

  void Open();
  void Close();
  void PageUp();
  void PageDown();
  void Pick(int row);
  void awake() override;
  void update() override;
  static void describe(engine::TypeBuilder<DropdownPopup>& t);

  int first_row_entry() const { return static_cast<int>(offset_); }

 private:
  int count() const;
  void show_page();
  void scroll_to(float offset);
  void pick_now(int row);
  float offset_ = 0;    // entries scrolled past the top row (fractions move the rows)
  float velocity_ = 0;  // entries per second, while flung
  int pending_row_ = -1;  // a row tapped with the finger still down: picked if it lifts unmoved
  std::vector<float> row_y_;  // each row's place in the scene, unscrolled
};

}  // namespace game
