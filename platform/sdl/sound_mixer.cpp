// Channels and music summed in 32 bits and clamped to 16, each scaled by its volume.
#include "platform/sdl/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::sdl {

namespace {

bool in_range(int channel) { return channel >= 0 && channel < SoundMixer::kChannels; }

// A volume as a multiplier of 1/256ths, so a sample scales in integers.
int scale_of(float volume) { return static_cast<int>(std::lround(SoundMixer::clamped(volume) * 256)); }

}  // namespace

void SoundMixer::play(int channel, const Sound* sound, float volume, bool loop) {
  if (!in_range(channel) || !sound || sound->channels < 1 || sound->channels > kSoundChannels || sound->frames() == 0) return;
  channels_[static_cast<std::size_t>(channel)] = {sound, 0, clamped(volume), loop, ++starts_};
}

void SoundMixer::stop(int channel) {
  if (channel == -1) {
    for (auto& c : channels_) c.sound = nullptr;
  } else if (in_range(channel)) {
    channels_[static_cast<std::size_t>(channel)].sound = nullptr;
  }
}

bool SoundMixer::playing(int channel) const { return in_range(channel) && channels_[static_cast<std::size_t>(channel)].sound; }

int SoundMixer::playing_count() const {
  return static_cast<int>(std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.sound; }));
}

int SoundMixer::free_or_oldest(int first) const {
  int oldest = -1;
  for (int i = std::max(first, 0); i < kChannels; ++i) {
    const Channel& c = channels_[static_cast<std::size_t>(i)];
    if (!c.sound) return i;
    if (oldest < 0 || c.started < channels_[static_cast<std::size_t>(oldest)].started) oldest = i;
  }
  return oldest;
}

void SoundMixer::set_music(std::unique_ptr<MusicStream> music, float volume) {
  music_ = std::move(music);
  music_volume_ = clamped(volume);
}

void SoundMixer::mix(std::int16_t* out, int frames) {
  const std::size_t n = static_cast<std::size_t>(frames) * kSoundChannels;
  std::fill(out, out + n, std::int16_t{0});
  if (paused_ || frames <= 0) return;
  // A frame's sum of 16 channels and the music can run past 16 bits before it is clamped.
  thread_local std::vector<std::int32_t> sum;
  sum.assign(n, 0);
  if (music_) {
    int got = music_->read(out, frames);
    int scale = scale_of(music_volume_);
    for (std::size_t i = 0; i < static_cast<std::size_t>(got) * kSoundChannels; ++i) sum[i] = out[i] * scale;
    if (got < frames) music_.reset();  // it cannot be read on
  }
  for (Channel& c : channels_) {
    if (!c.sound) continue;
    int scale = scale_of(c.volume);
    const std::int16_t* s = c.sound->samples.data();
    const std::size_t total = c.sound->frames();
    // A mono clip's one sample goes to both sides.
    const std::size_t step = static_cast<std::size_t>(c.sound->channels), right = step - 1;
    for (std::size_t f = 0; f < static_cast<std::size_t>(frames); ++f) {
      sum[f * 2] += s[c.at * step] * scale;
      sum[f * 2 + 1] += s[c.at * step + right] * scale;
      if (++c.at == total) {
        c.at = 0;
        if (!c.loop) {
          c.sound = nullptr;
          break;
        }
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum[i] / 256, -32768, 32767));
}

}  // namespace platform::sdl
