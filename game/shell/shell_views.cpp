// The music switch's state and the Continue button's availability, mirrored every frame.
#include "game/shell/shell_views.h"

#include "game/state/flag_stores.h"
#include "game/state/persistence.h"

namespace game {

namespace {

constexpr platform::Color kLit{1, 1, 1, 1};
constexpr platform::Color kDim{0.4f, 0.4f, 0.4f, 1};
constexpr platform::Color kDimText{0.65f, 0.65f, 0.65f, 1};

// A button as in force or not: its picture and its label lit or dimmed.
void show_lit(engine::Object* button, bool lit) {
  if (!button) return;
  if (button->image) button->image->tint = lit ? kLit : kDim;
  if (button->label) button->label->color = lit ? kLit : kDimText;
}

}  // namespace

void BgmSwitchView::describe(engine::TypeBuilder<BgmSwitchView>& t) {
  t.field("BgmOn", &BgmSwitchView::BgmOn).field("BgmOff", &BgmSwitchView::BgmOff);
}

void BgmSwitchView::update() {
  auto* f = veskFlagManager::Instance(engine());
  if (!f) return;
  bool off = f->flags[Flag::BgmOff];
  show_lit(BgmOn, !off);
  show_lit(BgmOff, off);
}

void ContinueButtonView::describe(engine::TypeBuilder<ContinueButtonView>& t) {
  t.field("Continue", &ContinueButtonView::Continue);
}

void ContinueButtonView::update() {
  if (!Continue) return;
  // A save writes every progress key; the first one stands for all of them.
  bool saved = engine().prefs().has_key(progress_key(0));
  show_lit(Continue, saved);
  if (Continue->button) Continue->button->interactable = saved;
}

ENGINE_COMPONENT(BgmSwitchView);
ENGINE_COMPONENT(ContinueButtonView);

}  // namespace game
