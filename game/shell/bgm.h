// The scene's music controller: on/off by flag 149 (BgmOff), the volume slider, the music window.
#pragma once

#include "engine/builtin_components.h"
#include "engine/engine.h"

namespace game {

class BgmManagerVesk : public engine::Component {
 public:
  engine::Object* BgmWindow = nullptr;         // open at (0, 0, 0), closed at (-4500, 0, 0)
  engine::AudioSource* Source_BGM = nullptr;  // clip, looping and starting volume from the scene
  engine::Object* slider3 = nullptr;           // range 0..1, used as the volume directly

  void BgmPlay();
  void BgmStop();
  void SetVolume(float vol);
  void click_slider();
  void OpenBgmWindow();
  void CloseBgmWindow();

  void awake() override;
  static void describe(engine::TypeBuilder<BgmManagerVesk>& t);

 private:
  engine::AudioSource* source() const;
};

}  // namespace game
