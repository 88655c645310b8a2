// SDL_mixer wiring: chunks cached by clip, music streamed.
#include "platform/sdl/audio.h"

#include <utility>

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform::sdl {

namespace {

constexpr int kChannels = 16;
// The first channels play loops only: effects never take them, and no effect that gives
// way for a newer one is a loop.
constexpr int kLoopChannels = Audio::kLoopChannels;
constexpr int kEffectGroup = 1;
// Effects asked for while the device opens that are still played once it is open.
constexpr std::size_t kMaxWaitingEffects = 8;

int mixer_volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool safe_clip(const std::string& clip) {
  std::filesystem::path p(clip);
  if (clip.empty() || p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

Audio::Opened Audio::open_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return {false, SDL_GetError()};
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Opened failed{false, Mix_GetError()};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return failed;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kLoopChannels);
  Mix_GroupChannels(kLoopChannels, kChannels - 1, kEffectGroup);
  return {true, ""};
}

Audio::Audio(std::filesystem::path content_dir, LogFn log, Opening opening)
    : content_dir_(std::move(content_dir)), log_(std::move(log)) {
  opening_ = true;
  if (opening == Opening::in_background) {
    opener_ = std::thread([this] {
      result_ = open_device();
      opened_ = true;
    });
  } else if (opening == Opening::now) {
    open_device_now();
  }
}

void Audio::open_device_now() {
  if (!opening_ || opened_ || opener_.joinable()) return;
  result_ = open_device();
  opened_ = true;
  settle(true);
}

void Audio::settle(bool wait) {
  if (!opening_ || (!wait && !opened_)) return;
  if (opener_.joinable()) opener_.join();
  if (!opened_) {  // left for later, and wanted now
    result_ = open_device();
    opened_ = true;
  }
  opening_ = false;
  open_ = result_.ok;
  auto effects = std::exchange(waiting_effects_, {});
  auto loops = std::exchange(waiting_loops_, {});
  if (!open_) {
    if (log_) log_("no audio device (" + result_.error + "): playing silently");
    waiting_music_.clear();
    return;
  }
  for (int channel = 0; channel < kLoopChannels; ++channel)
    if (const auto& asked = loops[static_cast<std::size_t>(channel)])
      if (Mix_Chunk* c = chunk(asked->clip); c && Mix_PlayChannel(channel, c, -1) == channel)
        Mix_Volume(channel, mixer_volume(asked->volume));
  for (const auto& asked : effects) play_effect(asked.clip, asked.volume);
  poll();  // the music asked for
  if (paused_) set_paused(true);
}

bool Audio::has_device() {
  settle(true);
  return open_;
}

Audio::~Audio() {
  if (opener_.joinable()) opener_.join();
  if (opening_) open_ = result_.ok;
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [clip, c] : chunks_) Mix_FreeChunk(c);
  if (leave_open_) return;  // the mixer plays silence until the process ends
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::fail_once(const std::string& clip, const std::string& why) {
  if (failed_.insert(clip).second && log_) log_("sound \"" + clip + "\": " + why + "; not played");
}

Mix_Chunk* Audio::chunk(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  if (failed_.count(clip)) return nullptr;
  if (arriving_ && arriving_(clip)) return nullptr;
  if (!safe_clip(clip)) {
    fail_once(clip, "not a clip name below the content folder");
    return nullptr;
  }
  Mix_Chunk* c = Mix_LoadWAV((content_dir_ / clip).c_str());
  if (!c) {
    fail_once(clip, Mix_GetError());
    return nullptr;
  }
  chunks_[clip] = c;
  return c;
}

void Audio::play_effect(const std::string& clip, float volume) {
  settle(false);
  if (opening_) {
    if (waiting_effects_.size() < kMaxWaitingEffects) waiting_effects_.push_back({clip, volume});
    return;
  }
  if (!open_) return;
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  int channel = Mix_PlayChannel(-1, c, 0);
  if (channel < 0) {
    // Every channel busy: the oldest effect gives way.
    Mix_HaltChannel(Mix_GroupOldest(kEffectGroup));
    channel = Mix_PlayChannel(-1, c, 0);
  }
  if (channel >= 0) Mix_Volume(channel, mixer_volume(volume));
}

void Audio::poll() {
  settle(false);
  if (opening_ || waiting_music_.empty() || (arriving_ && arriving_(waiting_music_))) return;
  std::string clip = std::exchange(waiting_music_, {});
  music_play(clip, waiting_volume_);
}

void Audio::music_play(const std::string& clip, float volume) {
  settle(false);
  if (opening_) {
    waiting_music_ = clip;
    waiting_volume_ = volume;
    return;
  }
  if (!open_) return;
  waiting_music_.clear();
  if (arriving_ && arriving_(clip)) {
    Mix_HaltMusic();
    waiting_music_ = clip;
    waiting_volume_ = volume;
    return;
  }
  if (clip != music_clip_ || !music_) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    music_clip_.clear();
    if (!safe_clip(clip)) {
      fail_once(clip, "not a clip name below the content folder");
      return;
    }
    music_ = Mix_LoadMUS((content_dir_ / clip).c_str());
    if (!music_) {
      fail_once(clip, Mix_GetError());
      return;
    }
    music_clip_ = clip;
  }
  Mix_VolumeMusic(mixer_volume(volume));
  if (Mix_PlayMusic(music_, -1) != 0) fail_once(clip, Mix_GetError());
}

int Audio::loop_play(const std::string& clip, float volume) {
  settle(false);
  if (opening_) {
    for (int channel = 0; channel < kLoopChannels; ++channel)
      if (auto& waiting = waiting_loops_[static_cast<std::size_t>(channel)]; !waiting) {
        waiting = Asked{clip, volume};
        return channel;
      }
    fail_once(clip, "every loop channel is busy");
    return -1;
  }
  if (!open_) return -1;
  Mix_Chunk* c = chunk(clip);
  if (!c) return -1;
  for (int channel = 0; channel < kLoopChannels; ++channel)
    if (!Mix_Playing(channel) && Mix_PlayChannel(channel, c, -1) == channel) {
      Mix_Volume(channel, mixer_volume(volume));
      return channel;
    }
  fail_once(clip, "every loop channel is busy");
  return -1;
}

void Audio::loop_stop(int handle) {
  settle(false);
  if (opening_ && handle >= 0 && handle < kLoopChannels) waiting_loops_[static_cast<std::size_t>(handle)].reset();
  if (open_ && handle >= 0 && handle < kLoopChannels) Mix_HaltChannel(handle);
}

void Audio::music_stop() {
  settle(false);
  waiting_music_.clear();
  if (open_) Mix_HaltMusic();
}

void Audio::music_set_volume(float volume) {
  settle(false);
  waiting_volume_ = volume;
  if (open_) Mix_VolumeMusic(mixer_volume(volume));
}

bool Audio::music_playing() const { return open_ && Mix_PlayingMusic() != 0; }

void Audio::set_paused(bool paused) {
  settle(false);
  paused_ = paused;
  if (!open_) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

}  // namespace platform::sdl
