// The inventory bar's taps and its per-frame pictures.
#include "game/items/item_bar.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "game/items/props_table.h"
#include "game/state/audio_manager.h"
#include "game/state/flag_stores.h"
#include "game/state/strips.h"

namespace game {

namespace {

// Turns slot taps into selection flags and redraws the bar's pictures from the flags. Taps write
// the selection flags and the frames together, at the moment of the tap. Slot and overlay pictures
// are instead worked out from the shared flag store on each update, so a changed flag shows up
// without a call from whoever changed it. Without a store, flag-driven steps leave things as they
// are.
std::string two_digits(int n) {
  char s[4];
  // Pads 1 to "01" and leaves 10 as "10", which gives the operation names ITEM01waku ..
  // ITEM10waku.
  std::snprintf(s, sizeof s, "%02d", n);
  return s;
}

void show(engine::Object* o, bool shown) {
  if (o) o->set_active(shown);
}

}  // namespace

engine::Object* ItemWakuVesk::frame(int n) const { return Waku[static_cast<size_t>(n - 1)]; }

void ItemWakuVesk::awake() {
  // Frames are hidden before the store is looked up, so they start hidden even when there is none.
  for (int n = 1; n <= 10; ++n) show(frame(n), false);
  auto* store = veskFlagManager::Instance(engine());
  if (!store) return;
  for (int n = 1; n <= 10; ++n) store->flags.set(select_item(n), false);
}

void ItemWakuVesk::tap_slot(int n) {
  auto* store = veskFlagManager::Instance(engine());
  if (!store) return;
  auto& f = store->flags;
  // Both branches need the item held and not used up; a tap on any other slot makes no sound and
  // changes nothing.
  if (!f[select_item(n)] && f[have_item(n)] && !f[used_item(n)]) {
    play_se(engine(), 8);
    select(n);
  } else if (f[select_item(n)] && f[have_item(n)] && !f[used_item(n)]) {
    play_se(engine(), 8);
    deselect(n);
  }
}

void ItemWakuVesk::select(int n) {
  auto* store = veskFlagManager::Instance(engine());
  if (!store) return;
  // Writing all ten flags keeps the selection single: with item 7 selected, select(3) sets flag 3
  // and clears flag 7 in the same pass.
  for (int i = 1; i <= 10; ++i) store->flags.set(select_item(i), i == n);
  for (int i = 1; i <= 10; ++i) show(frame(i), i == n);
}

void ItemWakuVesk::deselect(int n) {
  auto* store = veskFlagManager::Instance(engine());
  if (!store) return;
  store->flags.set(select_item(n), false);
  show(frame(n), false);
}

void ItemWakuVesk::ITEM_CLOSE() {
  play_se(engine(), 8);
  // The sound and the closing of the page need no flags, so they come before the store check.
  strips::close_pages(PanelItems);
  auto* store = veskFlagManager::Instance(engine());
  if (!store) return;
  for (int n = 1; n <= 10; ++n) store->flags.set(select_item(n), false);
  for (int n = 1; n <= 10; ++n) show(frame(n), false);
}

void ItemWakuVesk::describe(engine::TypeBuilder<ItemWakuVesk>& t) {
  t.field_family("Waku", &ItemWakuVesk::Waku);
  t.field("PanelItems", &ItemWakuVesk::PanelItems);
  for (int n = 1; n <= 10; ++n) t.op("ITEM" + two_digits(n) + "waku", [n](ItemWakuVesk& w) { w.tap_slot(n); });
  t.op("ITEM_CLOSE", &ItemWakuVesk::ITEM_CLOSE);
}

void IconShowDelVesk::icon_step(int n) {
  auto* store = veskFlagManager::Instance(engine());
  if (!store) return;
  show(Item[static_cast<size_t>(n - 1)], store->flags[have_item(n)] && !store->flags[used_item(n)]);
}

void IconShowDelVesk::update() {
  for (int n = 1; n <= 10; ++n) icon_step(n);
}

void IconShowDelVesk::describe(engine::TypeBuilder<IconShowDelVesk>& t) {
  t.field_family("Item", &IconShowDelVesk::Item);
  for (int n = 1; n <= 10; ++n)
    t.op("Icon" + std::to_string(n) + "SD", [n](IconShowDelVesk& c) { c.icon_step(n); });
}

namespace {
using Overlay = engine::Object* ItemIconVesk::*;
constexpr Overlay kOverlays[] = {&ItemIconVesk::Icon1_1, &ItemIconVesk::Icon5_1, &ItemIconVesk::Icon8_1,
                                 &ItemIconVesk::Icon9_1};
// The two arrays are paired by index. This catches a missing or extra row but not a swapped one,
// so keep both in the same order.
static_assert(std::size(kOverlays) == std::size(items::kOverlaySteps));
}  // namespace

void ItemIconVesk::overlay_step(int row) {
  auto* store = veskFlagManager::Instance(engine());
  if (!store) return;
  const items::OverlayStep& step = items::kOverlaySteps[row];
  engine::Object* picture = this->*kOverlays[row];
  if (!picture) return;
  // Starts true and drops at the first clear flag: Icon5_1 needs both PickedItem5 and PickedItem5B
  // set before it is hidden.
  bool all_set = true;
  for (Flag f : step.flags) all_set = all_set && store->flags[f];
  if (step.rule == items::Overlay::ShownWhileClear) picture->set_active(!all_set);
  else if (all_set) picture->set_active(false);
}

void ItemIconVesk::update() {
  for (int row = 0; row < static_cast<int>(std::size(items::kOverlaySteps)); ++row) overlay_step(row);
}

void ItemIconVesk::describe(engine::TypeBuilder<ItemIconVesk>& t) {
  for (int row = 0; row < static_cast<int>(std::size(items::kOverlaySteps)); ++row) {
    // The field name comes from the table and the member from kOverlays, both by the same row.
    t.field(items::kOverlaySteps[row].picture, kOverlays[row]);
    t.op(items::kOverlaySteps[row].step, [row](ItemIconVesk& c) { c.overlay_step(row); });
  }
}

ENGINE_COMPONENT(ItemWakuVesk);
ENGINE_COMPONENT(IconShowDelVesk);
ENGINE_COMPONENT(ItemIconVesk);

}  // namespace game
