// The engine's own components.
#include "engine/builtin_components.h"

#include "engine/engine.h"
#include "engine/ready_widgets.h"

namespace engine {

// Registers the engine's components and implements the sound source, whose calls go one of three
// ways: an ambient loop runs under its own platform handle, any other loop uses the engine's
// single music channel, and the rest are fire-and-forget effects. The handle and the playing flag
// record which way was taken, so that stopping undoes the right one.
void register_builtin_components(Registry& registry) {
  registry.add<AudioSource>("AudioSource");
  register_ready_widgets(registry);
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("play_on_awake", &AudioSource::play_on_awake)
      .field("ambient", &AudioSource::ambient);
  t.op("Play", &AudioSource::Play).op("Stop", &AudioSource::Stop);
}

void AudioSource::awake() {
  if (play_on_awake) Play();
}

void AudioSource::Play() {
  if (loop && ambient) {
    // Playing again restarts it.
    if (loop_handle_ >= 0) engine().platform().loop_stop(loop_handle_);
    loop_handle_ = engine().platform().loop_play(clip, volume);
    // A negative handle means that no loop started, so the source does not count as playing.
    playing_ = loop_handle_ >= 0;
  } else if (loop) {
    // Playing restarts the music from its beginning.
    engine().music_play(clip, volume);
    playing_ = true;
  } else {
    engine().platform().play_effect(clip, volume, -1);
  }
}

void AudioSource::Stop() {
  // The handle is tested first because an ambient loop sets the playing flag too, and stopping it
  // must not stop the music.
  if (loop_handle_ >= 0) {
    engine().platform().loop_stop(loop_handle_);
    loop_handle_ = -1;
  } else if (playing_) {
    engine().music_stop();
  }
  playing_ = false;
}

void AudioSource::PlayOneShot(const std::string& one_shot_clip, int cue) {
  engine().platform().play_effect(one_shot_clip, volume, cue);
}

void AudioSource::set_volume(float v) {
  volume = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (playing_) engine().music_set_volume(volume);
}

// Disabling and then destroying is harmless: the first Stop clears the handle and the flag, so the
// second finds nothing to stop.
void AudioSource::on_disable() { Stop(); }
void AudioSource::on_destroy() { Stop(); }

}  // namespace engine
