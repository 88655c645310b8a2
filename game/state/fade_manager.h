// The process-wide scene switcher: fade to black, load, fade back in.
#pragma once

#include <string>

#include "game/state/singleton_behaviour.h"

namespace game {

class FadeManager : public SingletonBehaviour<FadeManager> {
 public:
  int blackTexture = -1;  // made once, in the creation step
  float fadeAlpha = 0;    // 0 clear .. 1 black
  bool isFading = false;  // the veil is drawn only while true

  // Starts a switch to `scene`; its first step runs inside this call.
  void LoadLevel(const std::string& scene, float interval);
  engine::Task TransScene(std::string scene, float interval);

  void awake() override;
  void on_overlay() override;
  static void describe(engine::TypeBuilder<FadeManager>& t);
};

// Starts a switch through the switcher, if there is one (the lookup logs when not).
bool load_level(engine::Engine& engine, const std::string& scene, float interval);

}  // namespace game
