// What plays at once: channels of clips (effects and loops) over one music track, summed
// into the device's buffer. It takes no lock: its owner holds the device's lock around
// every call while the device is open.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/sdl/sound.h"

namespace platform::sdl {

class SoundMixer {
 public:
  static constexpr int kChannels = 16;

  // Starts `sound` from its start on `channel`, over what played there; with `loop` it
  // plays until it is stopped. The sound must outlive its playing.
  void play(int channel, const Sound* sound, float volume, bool loop);
  void stop(int channel);  // -1: every channel
  bool playing(int channel) const;
  int playing_count() const;  // channels playing, music aside
  // The first channel from `first` that is free, else the one whose sound started earliest.
  int free_or_oldest(int first) const;

  // Null stops the music.
  void set_music(std::unique_ptr<MusicStream> music, float volume);
  // Stops the music and hands it back, to be closed outside the device's lock.
  std::unique_ptr<MusicStream> take_music() { return std::move(music_); }
  void set_music_volume(float volume) { music_volume_ = clamped(volume); }
  float music_volume() const { return music_volume_; }
  bool music_playing() const { return music_ != nullptr; }

  // Paused, the mixer gives silence and every sound keeps its place.
  void set_paused(bool paused) { paused_ = paused; }

  // Fills `frames` stereo frames.
  void mix(std::int16_t* out, int frames);

  static float clamped(float volume) { return volume < 0 ? 0 : volume > 1 ? 1 : volume; }

 private:
  struct Channel {
    const Sound* sound = nullptr;
    std::size_t at = 0;  // frames played
    float volume = 1;
    bool loop = false;
    std::uint64_t started = 0;
  };
  std::array<Channel, kChannels> channels_{};
  std::uint64_t starts_ = 0;
  std::unique_ptr<MusicStream> music_;
  float music_volume_ = 1;
  bool paused_ = false;
};

}  // namespace platform::sdl
