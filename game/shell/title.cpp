// Title flow: new game, continue, privacy policy; the two confirmation windows.
#include "game/shell/title.h"

#include "game/shell/connectivity.h"
#include "game/shell/language.h"
#include "game/shell/links.h"
#include "game/state/audio_manager.h"
#include "game/state/fade_manager.h"
#include "game/state/flag_stores.h"
#include "game/state/persistence.h"

namespace game {

namespace {
constexpr engine::Vec3 kOpen{0, 0, 0};
constexpr engine::Vec3 kTitle1Closed{6500, 0, 0};
constexpr engine::Vec3 kEnd1Closed{4500, 0, 0};

void place(engine::Object* window, engine::Vec3 at) {
  if (window) window->engine().scheduler().tween_position(*window, at, 0);
}
}  // namespace

void MovesTitleVesk::describe(engine::TypeBuilder<MovesTitleVesk>& t) {
  t.field("NetworkWindow", &MovesTitleVesk::NetworkWindow);
  t.op("NewScene", &MovesTitleVesk::NewScene).op("LoadScene", &MovesTitleVesk::LoadScene);
  t.op("PrivacyPolicyPUSH", &MovesTitleVesk::PrivacyPolicyPUSH);
}

void MovesTitleVesk::awake() {
  if (auto* f = veskFlagManager::Instance(engine())) f->flags.set(Flag::MovieShowing, false);
  if (NetworkWindow) NetworkWindow->set_active(false);
}

void MovesTitleVesk::update() { connectivity_check(engine(), NetworkWindow); }

bool MovesTitleVesk::begin_game(bool restore) {
  // The switch starts first; the flags are reset (and restored) within this tap, long
  // before the room scene is created.
  if (!load_level(engine(), "veskroom1", 2)) return false;
  auto* f = veskFlagManager::Instance(engine());
  if (!f) return false;
  f->ResetFlags();
  play_se(engine(), 2);
  if (restore) Load();
  // Gone at once: a second tap during the fade finds no controller and starts nothing.
  destroy_self();
  return true;
}

void MovesTitleVesk::NewScene() { begin_game(false); }
void MovesTitleVesk::LoadScene() { begin_game(true); }
void MovesTitleVesk::Load() { restore_progress(engine()); }

void MovesTitleVesk::PrivacyPolicyPUSH() {
  bool japanese = classify_language(engine().platform().system_language()) == LabelLanguage::Japanese;
  open_link(engine(), japanese ? "privacy_policy_ja" : "privacy_policy_en");
}

void TitleDaiarogu::describe(engine::TypeBuilder<TitleDaiarogu>& t) {
  t.field("Title1", &TitleDaiarogu::Title1);
  t.op("TitleBotton", &TitleDaiarogu::TitleBotton).op("PushYesBot", &TitleDaiarogu::PushYesBot);
  t.op("PushNoBot", &TitleDaiarogu::PushNoBot);
}

void TitleDaiarogu::TitleBotton() { place(Title1, kOpen); }

void TitleDaiarogu::PushYesBot() {
  // The window stays where it is: the scene switch replaces it. The controller goes at
  // once, so that a second tap during the fade cannot start a second switch.
  if (!load_level(engine(), "vesktitle", 2)) return;
  destroy_self();
}

void TitleDaiarogu::PushNoBot() { place(Title1, kTitle1Closed); }

void Daiarogu::describe(engine::TypeBuilder<Daiarogu>& t) {
  t.field("End1", &Daiarogu::End1);
  t.op("PushYes", &Daiarogu::PushYes).op("PushNo", &Daiarogu::PushNo);
}

void Daiarogu::update() {
  if (engine().platform().is_android() && engine().back_key_down()) place(End1, kOpen);
}

void Daiarogu::PushYes() { engine().platform().request_quit(); }
void Daiarogu::PushNo() { place(End1, kEnd1Closed); }

ENGINE_COMPONENT(MovesTitleVesk);
ENGINE_COMPONENT(TitleDaiarogu);
ENGINE_COMPONENT(Daiarogu);

}  // namespace game
