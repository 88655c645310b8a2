// Scene switching with a black veil drawn in the overlay.
#include "game/state/fade_manager.h"

#include <algorithm>

namespace game {

void FadeManager::describe(engine::TypeBuilder<FadeManager>& t) {
  (void)t;  // no button calls the switcher directly; callers pass a scene name
}

void FadeManager::awake() {
  if (Instance(engine()) != this) {
    destroy_self();
    return;
  }
  engine().scene().keep_across_loads(&object());
  // A scene that cannot be loaded mid-game (a damaged ending) sends the player to the
  // title, from where Continue resumes the last save.
  engine().set_fallback_scene("vesktitle");
  // Its content does not matter: the veil is always drawn with a black tint.
  blackTexture = engine().create_texture(32, 32);
  auto& pixels = engine().texture(blackTexture).pixels;
  pixels[0] = pixels[1] = pixels[2] = 255;
  engine().upload_texture(blackTexture);
}

void FadeManager::on_overlay() {
  if (!isFading) return;
  auto screen = engine().platform().screen();
  engine().draw_overlay_texture(blackTexture,
                                {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)},
                                {0, 0, 0, fadeAlpha});
}

void FadeManager::LoadLevel(const std::string& scene, float interval) { start_sequence(TransScene(scene, interval)); }

engine::Task FadeManager::TransScene(std::string scene, float interval) {
  // A zero interval has no ratio; it counts as 0, so the switch is a cut with one black
  // frame: clear when called, black in the frame of the load, gone the frame after.
  auto ratio = [interval](float t) { return interval > 0 ? std::clamp(t / interval, 0.0f, 1.0f) : 0.0f; };
  isFading = true;
  float t = 0;
  while (t <= interval) {
    fadeAlpha = 0 + (1 - 0) * ratio(t);
    t += engine().delta_time();
    co_await engine::next_frame();
  }
  engine().load_scene(scene);
  t = 0;
  while (t <= interval) {
    fadeAlpha = 1 + (0 - 1) * ratio(t);
    t += engine().delta_time();
    co_await engine::next_frame();
  }
  isFading = false;
}

bool load_level(engine::Engine& engine, const std::string& scene, float interval) {
  auto* fader = FadeManager::Instance(engine);
  if (!fader) return false;
  fader->LoadLevel(scene, interval);
  return true;
}

ENGINE_COMPONENT(FadeManager);

}  // namespace game
