// The close-up viewer's operations and the props that progress removes.
#include "game/items/close_ups.h"

#include <iterator>
#include <string>

#include "game/items/props_table.h"
#include "game/items/open_table.h"
#include "game/state/flag_stores.h"
#include "game/state/strips.h"

namespace game {

// Registers the close-up viewer's page operations and hides room props once their flags are set.
// Operations reach the viewer by name: an open row picks its page by testing flags, while a page
// name goes straight to its slot. Props follow the shared flag store, which is read again on each
// update.
void MoveAboutItemsVesk::show_page(int slot) {
  strips::show_page(PanelItems, slot);
}

static_assert(rules::hosts<MoveAboutItemsVesk>(items::kOpenRules), "an open row does what the viewer does not offer");

void MoveAboutItemsVesk::describe(engine::TypeBuilder<MoveAboutItemsVesk>& t) {
  t.field("PanelItems", &MoveAboutItemsVesk::PanelItems);
  // The lambda keeps a reference to its row, which stays valid because kOpenRules has static
  // storage.
  for (const rules::Rule& r : items::kOpenRules)
    t.op(r.name, [&r](MoveAboutItemsVesk& m) { rules::run_rule(m.engine(), r, m); });
  for (int k = 0; k < static_cast<int>(strips::kPageNames.size()); ++k)
    t.op(std::string(strips::kPageNames[static_cast<size_t>(k)]), [k](MoveAboutItemsVesk& m) { m.show_page(k); });
}

namespace {
constexpr int kSteps = static_cast<int>(std::size(items::kPropSteps));
}  // namespace

void ImageDelVesk::prop_step(int row) {
  auto* store = veskFlagManager::Instance(engine());
  if (!store) return;
  const items::PropStep& step = items::kPropSteps[row];
  if (!store->flags[step.flag]) return;
  // Prop numbers start at 1 and array indices at 0: Del5Vesk, with props 5 and 6, hides Kesi[4]
  // and Kesi[5]. A null entry is skipped.
  for (int n : step.props)
    if (engine::Object* prop = Kesi[static_cast<size_t>(n - 1)]) prop->set_active(false);
}

void ImageDelVesk::update() {
  for (int row = 0; row < kSteps; ++row) prop_step(row);
}

void ImageDelVesk::describe(engine::TypeBuilder<ImageDelVesk>& t) {
  t.field_family("Kesi", &ImageDelVesk::Kesi);
  for (int row = 0; row < kSteps; ++row)
    t.op(items::kPropSteps[row].step, [row](ImageDelVesk& c) { c.prop_step(row); });
}

ENGINE_COMPONENT(MoveAboutItemsVesk);
ENGINE_COMPONENT(ImageDelVesk);

}  // namespace game
