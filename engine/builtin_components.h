// Components the engine itself provides to every scene.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace engine {

void register_builtin_components(Registry& registry);

// A sound source. A looping source plays on the platform's music channel, or as one
// of its further loops when `ambient` is set; a one-shot source and PlayOneShot play
// overlapping effects.
class AudioSource : public Component {
 public:
  std::string clip;  // below the content folder, e.g. "audio/bgm.ogg"
  bool loop = false;
  float volume = 1.0f;
  bool play_on_awake = false;
  bool ambient = false;  // a loop that is not the music (it plays beside it)

  void Play();
  void Stop();
  void PlayOneShot(const std::string& one_shot_clip, int cue = -1);
  bool playing() const { return playing_; }
  void set_volume(float v);

  void awake() override;
  void on_disable() override;
  void on_destroy() override;

  static void describe(TypeBuilder<AudioSource>& t);

 private:
  bool playing_ = false;
  int loop_handle_ = -1;
};

}  // namespace engine
