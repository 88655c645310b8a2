// How a drop-down looks and is used in a scene: the caption that shows its selected
// entry, and the list a player opens to pick another entry.
#pragma once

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

// The list of `dropdown`'s entries, a page of rows at a time. `List` is the panel shown
// while it is open; its children Row0 .. Row9 (each with a child "Text" label and a child
// "Picture" image) show the entries, and tapping a row picks that entry as a player would.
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

  int first_row_entry() const { return first_; }

 private:
  int count() const;
  void show_page();
  int first_ = 0;
};

}  // namespace game
