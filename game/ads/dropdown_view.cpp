// Caption and pick list of a drop-down.
#include "game/ads/dropdown_view.h"

#include <algorithm>

namespace game {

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

void DropdownPopup::awake() {
  if (List) List->set_active(false);
}

int DropdownPopup::count() const {
  return dropdown && dropdown->dropdown ? static_cast<int>(dropdown->dropdown->options.size()) : 0;
}

void DropdownPopup::Open() {
  if (!List || count() == 0) return;
  // The page that holds the selected entry.
  first_ = dropdown->dropdown->value / kRows * kRows;
  List->set_active(true);
  show_page();
}

void DropdownPopup::Close() {
  if (List) List->set_active(false);
}

void DropdownPopup::PageUp() {
  first_ = std::max(first_ - kRows, 0);
  show_page();
}

void DropdownPopup::PageDown() {
  if (first_ + kRows < count()) first_ += kRows;
  show_page();
}

void DropdownPopup::Pick(int row) {
  int index = first_ + row;
  if (!List || !List->active_self() || index >= count()) return;
  Close();
  engine().choose(*dropdown, index);
}

void DropdownPopup::update() {
  if (List && List->active_self()) show_page();
}

void DropdownPopup::show_page() {
  if (!List) return;
  for (int row = 0; row < kRows; ++row) {
    engine::Object* r = List->find_child("Row" + std::to_string(row));
    if (!r) continue;
    int index = first_ + row;
    r->set_active(index < count());
    if (index >= count()) continue;
    const auto& entry = dropdown->dropdown->options[static_cast<size_t>(index)];
    if (engine::Object* text = r->find_child("Text"); text && text->label) text->label->text = entry.text;
    if (engine::Object* pic = r->find_child("Picture"); pic && pic->image) pic->image->picture = entry.picture;
  }
}

ENGINE_COMPONENT(DropdownCaption);
ENGINE_COMPONENT(DropdownPopup);

}  // namespace game
