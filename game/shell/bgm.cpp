// Background music and its window.
#include "game/shell/bgm.h"

#include "game/state/audio_manager.h"
#include "game/state/flag_stores.h"

namespace game {

// Plays, stops and sets the volume of one music source, and keeps the player's choice in
// Flag::BgmOff. BgmPlay and BgmStop change source and flag together; awake reads the flag to
// decide how the music starts. They reach the source through source(), which gives null when it is
// unset or no longer alive.
void BgmManagerVesk::describe(engine::TypeBuilder<BgmManagerVesk>& t) {
  t.field("BgmWindow", &BgmManagerVesk::BgmWindow)
      .field("Source_BGM", &BgmManagerVesk::Source_BGM)
      .field("slider3", &BgmManagerVesk::slider3);
  t.op("BgmPlay", &BgmManagerVesk::BgmPlay).op("BgmStop", &BgmManagerVesk::BgmStop);
  t.op("SetVolume", &BgmManagerVesk::SetVolume).op("click_slider", &BgmManagerVesk::click_slider);
  t.op("OpenBgmWindow", &BgmManagerVesk::OpenBgmWindow).op("CloseBgmWindow", &BgmManagerVesk::CloseBgmWindow);
}

engine::AudioSource* BgmManagerVesk::source() const { return Source_BGM && Source_BGM->alive() ? Source_BGM : nullptr; }

void BgmManagerVesk::awake() {
  // The slider is set before the flag lookup, so it is right even without a flag store.
  auto* music = source();
  // The slider shows the volume the scene gives its music; every later change goes the other way.
  if (music && slider3 && slider3->slider) slider3->slider->value = music->volume;
  auto* f = veskFlagManager::Instance(engine());
  if (!f || !music) return;
  if (f->flags[Flag::BgmOff]) music->Stop();
  else music->Play();
}

void BgmManagerVesk::BgmPlay() {
  // Playing again restarts from the beginning, also while it plays.
  if (auto* music = source()) music->Play();
  // Written even when there is no source, so the choice still counts at the next awake.
  if (auto* f = veskFlagManager::Instance(engine())) f->flags.set(Flag::BgmOff, false);
}

void BgmManagerVesk::BgmStop() {
  if (auto* music = source()) music->Stop();
  if (auto* f = veskFlagManager::Instance(engine())) f->flags.set(Flag::BgmOff, true);
}

void BgmManagerVesk::SetVolume(float vol) {
  if (auto* music = source()) music->set_volume(vol);
}

void BgmManagerVesk::click_slider() {
  if (slider3 && slider3->slider) SetVolume(slider3->slider->value);
}

void BgmManagerVesk::OpenBgmWindow() {
  play_se(engine(), 8);
  if (BgmWindow) engine().scheduler().tween_position(*BgmWindow, {0, 0, 0}, 0.8f);
}

void BgmManagerVesk::CloseBgmWindow() {
  play_se(engine(), 8);
  // Slides the window 4500 units left of its open position, in the same 0.8 seconds.
  if (BgmWindow) engine().scheduler().tween_position(*BgmWindow, {-4500, 0, 0}, 0.8f);
}

ENGINE_COMPONENT(BgmManagerVesk);

}  // namespace game
