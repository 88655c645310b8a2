// The process-wide sound-effect player and the two button helpers that use it.
#pragma once

#include <string>
#include <vector>

#include "engine/builtin_components.h"
#include "game/state/singleton_behaviour.h"

namespace game {

class veskAudioManager : public SingletonBehaviour<veskAudioManager> {
 public:
  engine::AudioSource* Source_SE = nullptr;  // every effect plays on this source
  std::vector<std::string> clip;             // index = sound-effect number
  bool se = true;                            // effects play only while true

  // Plays effect `soundNumber` once, overlapping whatever still sounds.
  void PlaySE(int soundNumber);
  void awake() override;
  static void describe(engine::TypeBuilder<veskAudioManager>& t);
};

// Plays the sound-effect player's effect `noSE` (for a button next to its main action).
class Se_goVesk : public engine::Component {
 public:
  int noSE = 0;
  void Sego();
  static void describe(engine::TypeBuilder<Se_goVesk>& t);
};

class Se_go2Vesk : public engine::Component {
 public:
  int noSE = 0;
  void Sego2();
  static void describe(engine::TypeBuilder<Se_go2Vesk>& t);
};

// Plays effect n on the player, if there is one (the lookup logs when there is not).
void play_se(engine::Engine& engine, int soundNumber);

}  // namespace game
