// Sound effects by number.
#include "game/state/audio_manager.h"

namespace game {

void veskAudioManager::describe(engine::TypeBuilder<veskAudioManager>& t) {
  t.field("Source_SE", &veskAudioManager::Source_SE).field("clip", &veskAudioManager::clip).field("se", &veskAudioManager::se);
  t.op("PlaySE", &veskAudioManager::PlaySE);
}

void veskAudioManager::awake() {
  // A copy brought by a later scene removes only itself; its object stays in that scene.
  if (Instance(engine()) != this) destroy_self();
  else engine().scene().keep_across_loads(&object());
}

void veskAudioManager::PlaySE(int soundNumber) {
  if (!se) return;
  // A number outside the list would read past it: play nothing and say so.
  if (soundNumber < 0 || static_cast<size_t>(soundNumber) >= clip.size()) {
    engine().log_error("veskAudioManager: no sound effect " + std::to_string(soundNumber) + " (the list has " +
                       std::to_string(clip.size()) + ")");
    return;
  }
  if (!Source_SE || !Source_SE->alive()) {
    engine().log_error("veskAudioManager: no sound source");
    return;
  }
  Source_SE->PlayOneShot(clip[static_cast<size_t>(soundNumber)], soundNumber);
}

void play_se(engine::Engine& engine, int soundNumber) {
  if (auto* player = veskAudioManager::Instance(engine)) player->PlaySE(soundNumber);
}

void Se_goVesk::describe(engine::TypeBuilder<Se_goVesk>& t) {
  t.field("noSE", &Se_goVesk::noSE);
  t.op("Sego", &Se_goVesk::Sego);
}
void Se_goVesk::Sego() { play_se(engine(), noSE); }

void Se_go2Vesk::describe(engine::TypeBuilder<Se_go2Vesk>& t) {
  t.field("noSE", &Se_go2Vesk::noSE);
  t.op("Sego2", &Se_go2Vesk::Sego2);
}
void Se_go2Vesk::Sego2() { play_se(engine(), noSE); }

ENGINE_COMPONENT(veskAudioManager);
ENGINE_COMPONENT(Se_goVesk);
ENGINE_COMPONENT(Se_go2Vesk);

}  // namespace game
