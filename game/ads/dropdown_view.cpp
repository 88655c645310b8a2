// Caption and pick list of a drop-down.
#include "game/ads/dropdown_view.h"

#include <algorithm>
#include <cmath>

namespace game {

// Shows a drop-down's selected entry and lets the player scroll the entries and pick one. The
// caption only reads the drop-down, while the popup keeps its own scroll state and changes the
// selection through engine().choose. Opening, paging, dragging and flinging move offset_, which
// show_page turns into row contents and positions. A tap goes from Pick to pick_now, at once or,
// with the finger still down, through update when it lifts.
void DropdownCaption::describe(engine::TypeBuilder<DropdownCaption>& t) {
  t.field("dropdown", &DropdownCaption::dropdown).field("picture", &DropdownCaption::picture);
}

void DropdownCaption::awake() {
  if (!dropdown || !dropdown->dropdown) {
    engine().log_error("DropdownCaption on " + object().path() + ": dropdown is not a drop-down");
    return;
  }
  engine::Ref<DropdownCaption> self(this);
  dropdown->dropdown->listeners.push_back([self](int) {
    if (auto* me = self.get()) me->Refresh();
  });
  Refresh();
}

void DropdownCaption::Refresh() {
  if (!dropdown || !dropdown->dropdown) return;
  const auto& d = *dropdown->dropdown;
  // The value can be out of range, for example on an empty list; the caption then goes blank
  // instead of reading past the options.
  bool has = d.value >= 0 && d.value < static_cast<int>(d.options.size());
  const engine::DropdownOption* entry = has ? &d.options[static_cast<size_t>(d.value)] : nullptr;
  if (object().label) object().label->text = entry ? entry->text : "";
  if (picture && picture->image) picture->image->picture = entry ? entry->picture : "";
}

void DropdownPopup::describe(engine::TypeBuilder<DropdownPopup>& t) {
  t.field("dropdown", &DropdownPopup::dropdown).field("List", &DropdownPopup::List);
  t.op("Open", &DropdownPopup::Open).op("Close", &DropdownPopup::Close);
  t.op("PageUp", &DropdownPopup::PageUp).op("PageDown", &DropdownPopup::PageDown);
  for (int row = 0; row < kRows; ++row)
    t.op("Pick" + std::to_string(row), std::function<void(DropdownPopup&)>([row](DropdownPopup& p) { p.Pick(row); }));
}

namespace {

constexpr float kRowStep = 120;        // canvas units from one row to the next
constexpr float kFlingKeepPerSecond = 0.05f;  // of a fling's speed left after a second
constexpr float kStopSpeed = 0.5f;     // entries per second: slower than this, the list stops

}  // namespace

void DropdownPopup::awake() {
  if (List) List->set_active(false);
}

// Zero also covers a missing drop-down, so an index below count() proves that `dropdown` may be
// dereferenced; pick_now and show_page rely on this.
int DropdownPopup::count() const {
  return dropdown && dropdown->dropdown ? static_cast<int>(dropdown->dropdown->options.size()) : 0;
}

void DropdownPopup::scroll_to(float offset) {
  // With 25 entries the last offset is 15, which fills all ten rows; with ten or fewer it is 0 and
  // nothing scrolls. Reaching either end stops the fling.
  float last = static_cast<float>(std::max(count() - kRows, 0));
  offset_ = std::clamp(offset, 0.0f, last);
  if (offset_ == 0 || offset_ == last) velocity_ = 0;
  show_page();
}

void DropdownPopup::Open() {
  if (!List || count() == 0) return;
  // The page that holds the selected entry.
  velocity_ = 0;
  pending_row_ = -1;
  // Integer division gives the start of the page: 13 becomes 10. The clamp may pull it back: with
  // 25 entries, 23 gives 20 and then 15, so the entry sits in row 8.
  scroll_to(static_cast<float>(dropdown->dropdown->value / kRows * kRows));
  List->set_active(true);
  show_page();
}

void DropdownPopup::Close() {
  velocity_ = 0;
  pending_row_ = -1;
  if (List) List->set_active(false);
}

void DropdownPopup::PageUp() {
  velocity_ = 0;
  scroll_to(std::floor(offset_) - kRows);
}

// Sets offset_ directly because scroll_to would clamp it: with 25 entries, 10 goes to 20, not 15.
void DropdownPopup::PageDown() {
  velocity_ = 0;
  // Page by page the last page shows only the entries left, as it always did.
  if (std::floor(offset_) + kRows < static_cast<float>(count())) offset_ = std::floor(offset_) + kRows;
  show_page();
}

void DropdownPopup::Pick(int row) {
  if (!List || !List->active_self() || static_cast<int>(offset_) + row >= count()) return;
  // With the finger still down this may be the start of a drag: decided when it lifts.
  if (engine().pointer().held) {
    pending_row_ = row;
    return;
  }
  pick_now(row);
}

void DropdownPopup::pick_now(int row) {
  int index = static_cast<int>(offset_) + row;
  velocity_ = 0;
  pending_row_ = -1;
  if (index >= count()) return;
  Close();
  engine().choose(*dropdown, index);
}

void DropdownPopup::update() {
  if (!List || !List->active_self()) return;
  const auto& finger = engine().pointer();
  float dt = engine().delta_time();
  if (finger.dragged && (finger.held || finger.released)) {
    // A finger moving down pulls earlier entries into view.
    pending_row_ = -1;
    float moved = -finger.dy / kRowStep;
    // Averaging with the old speed evens out jerky frames: from rest, a dy of -12 in 0.02 s moves
    // 0.1 entries, which is 5 per second, and gives 2.5.
    if (dt > 0 && finger.dy != 0) velocity_ = 0.5f * velocity_ + 0.5f * moved / dt;
    if (finger.held && finger.dy == 0) velocity_ *= 0.5f;  // a finger resting stops the list
    scroll_to(offset_ + moved);
    if (finger.held) return;
  }
  if (finger.released && pending_row_ >= 0) {
    pick_now(pending_row_);
    return;
  }
  if (!finger.held && velocity_ != 0) {
    scroll_to(offset_ + velocity_ * dt);
    // The power of dt makes the slowdown independent of the frame rate: half a second leaves about
    // 22 per cent of the speed, however many frames it took.
    velocity_ *= std::pow(kFlingKeepPerSecond, dt);
    if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
  }
  show_page();
}

void DropdownPopup::show_page() {
  if (!List) return;
  int first = static_cast<int>(offset_);
  // At offset 2.25 the top row shows entry 2 and the rows are shifted by 30 units.
  float shift = (offset_ - static_cast<float>(first)) * kRowStep;
  // Taken once, before a shift is written; reading the positions again later would add shift upon
  // shift.
  if (row_y_.empty())
    for (int row = 0; row < kRows; ++row) {
      engine::Object* r = List->find_child("Row" + std::to_string(row));
      row_y_.push_back(r ? r->local_position.y : 0);
    }
  for (int row = 0; row < kRows; ++row) {
    engine::Object* r = List->find_child("Row" + std::to_string(row));
    if (!r) continue;
    int index = first + row;
    r->set_active(index < count());
    r->local_position.y = row_y_[static_cast<size_t>(row)] + shift;
    if (index >= count()) continue;
    const auto& entry = dropdown->dropdown->options[static_cast<size_t>(index)];
    if (engine::Object* text = r->find_child("Text"); text && text->label) text->label->text = entry.text;
    if (engine::Object* pic = r->find_child("Picture"); pic && pic->image) pic->image->picture = entry.picture;
  }
}

ENGINE_COMPONENT(DropdownCaption);
ENGINE_COMPONENT(DropdownPopup);

}  // namespace game
