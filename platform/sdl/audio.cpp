// The audio device and what the game asks of it: clips decoded once and kept by name,
// music streamed, and the mixer fed from the device's thread.
#include "platform/sdl/audio.h"

#include <utility>

#include <SDL.h>

namespace platform::sdl {

namespace {

// Effects asked for while the device opens that are still played once it is open.
constexpr std::size_t kMaxWaitingEffects = 8;
// About 23 ms a buffer: short enough that an effect answers a tap at once.
constexpr int kDeviceFrames = 1024;

// Judges the name alone, part by part: "audio/../se00.wav" is refused although it would stay
// inside, while "a..b.wav" passes because no part is exactly "..".
bool safe_clip(const std::string& clip) {
  std::filesystem::path p(clip);
  if (clip.empty() || p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

void Audio::fill(void* mixer, std::uint8_t* stream, int bytes) {
  // SDL counts bytes and the mixer counts frames, one 16-bit sample for each channel, hence the
  // division.
  static_cast<SoundMixer*>(mixer)->mix(reinterpret_cast<std::int16_t*>(stream),
                                       bytes / static_cast<int>(kSoundChannels * sizeof(std::int16_t)));
}

// May run on the opener thread, so it hands its outcome back instead of setting `open_` and
// `device_`; `settle` does that on the caller's side.
Audio::Opened Audio::open_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return {false, SDL_GetError()};
  SDL_AudioSpec want{};
  want.freq = kSoundRate;
  want.format = AUDIO_S16SYS;
  want.channels = kSoundChannels;
  want.samples = kDeviceFrames;
  want.callback = &Audio::fill;
  want.userdata = mixer_.get();
  // Without changes allowed, SDL converts to whatever the hardware takes.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    // The message is copied before the subsystem is shut down, which could replace it.
    Opened failed{false, SDL_GetError()};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return failed;
  }
  // SDL opens a device paused; the callback starts to run from here.
  SDL_PauseAudioDevice(device, 0);
  return {true, "", device};
}

template <typename F>
auto Audio::locked(F f) const {
  // Unlocking in the destructor covers every way out of `f`, after its result has been made.
  // Device 0 means none, and then no lock is taken.
  struct Lock {
    std::uint32_t device;
    explicit Lock(std::uint32_t d) : device(d) { if (device) SDL_LockAudioDevice(device); }
    ~Lock() { if (device) SDL_UnlockAudioDevice(device); }
  } lock(open_ ? device_ : 0);
  return f(*mixer_);
}

Audio::Audio(std::filesystem::path content_dir, LogFn log, Opening opening)
    : content_dir_(std::move(content_dir)), log_(std::move(log)) {
  // Set for all three ways of opening. With `later` it stays set and no thread exists, so requests
  // queue until `open_device_now` or a waiting `settle`.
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
  // A joinable thread means that the background opening has the job already.
  if (!opening_ || opened_ || opener_.joinable()) return;
  result_ = open_device();
  opened_ = true;
  settle(true);
}

// Called first by the playing and stopping methods, so the switch from queueing to playing happens
// on the caller's thread. It does nothing once the device has been taken in.
void Audio::settle(bool wait) {
  if (!opening_ || (!wait && !opened_)) return;
  if (opener_.joinable()) opener_.join();
  if (!opened_) {  // left for later, and wanted now
    result_ = open_device();
    opened_ = true;
  }
  // Must be cleared before the replay below: `play_effect` and `poll` call `settle` again, and
  // with the flag still set that would recurse without end.
  opening_ = false;
  open_ = result_.ok;
  device_ = result_.device;
  auto effects = std::exchange(waiting_effects_, {});
  auto loops = std::exchange(waiting_loops_, {});
  if (!open_) {
    if (log_) log_("no audio device (" + result_.error + "): playing silently");
    waiting_music_.clear();
    return;
  }
  // Each loop goes to the channel already handed out as its handle, not the first free one. If
  // channel 0 was stopped while waiting, the loop on 1 must still start on 1, or `loop_stop(1)`
  // would miss it.
  for (int channel = 0; channel < kLoopChannels; ++channel)
    if (const auto& asked = loops[static_cast<std::size_t>(channel)])
      if (const Sound* c = chunk(asked->clip))
        locked([&](SoundMixer& m) { m.play(channel, c, asked->volume, true); });
  for (const auto& asked : effects) play_effect(asked.clip, asked.volume);
  poll();  // the music asked for
  // A pause asked for during the opening was only noted, so it is applied now.
  if (paused_) set_paused(true);
}

bool Audio::has_device() {
  settle(true);
  return open_;
}

Audio::~Audio() {
  // Destroying a thread that is still joinable would end the program.
  if (opener_.joinable()) opener_.join();
  // Still set when no call took in the result; it is picked up here so that a device opened
  // meanwhile is closed too. One never opened leaves `ok` false.
  if (opening_) {
    open_ = result_.ok;
    device_ = result_.device;
  }
  if (!open_) return;
  if (leave_open_) {
    // Once paused the device's thread plays silence and never calls the mixer again, so
    // the mixer and its clips can go while the device stays open to the end of the process.
    SDL_PauseAudioDevice(device_, 1);
    return;
  }
  // Closing ends the callbacks before the members are destroyed, so the mixer outlives its last
  // use.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::fail_once(const std::string& clip, const std::string& why) {
  // `insert` reports true only for a new name, which limits the log to one line a clip.
  if (failed_.insert(clip).second && log_) log_("sound \"" + clip + "\": " + why + "; not played");
}

// The pointer stays good for the life of this object, as entries are never erased. A clip on its
// way returns null before any loading is tried, so it is not marked as failed.
const Sound* Audio::chunk(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second.get();
  if (failed_.count(clip)) return nullptr;
  if (arriving_ && arriving_(clip)) return nullptr;
  if (!safe_clip(clip)) {
    fail_once(clip, "not a clip name below the content folder");
    return nullptr;
  }
  std::string error;
  auto sound = load_sound(content_dir_ / clip, &error);
  if (!sound) {
    fail_once(clip, error);
    return nullptr;
  }
  return (chunks_[clip] = std::make_unique<Sound>(std::move(*sound))).get();
}

void Audio::play_effect(const std::string& clip, float volume) {
  settle(false);
  if (opening_) {
    // Once eight are waiting, further effects are dropped.
    if (waiting_effects_.size() < kMaxWaitingEffects) waiting_effects_.push_back({clip, volume});
    return;
  }
  if (!open_) return;
  // Loaded before the lock is taken, so decoding does not hold up the device's thread.
  const Sound* c = chunk(clip);
  if (!c) return;
  // Every channel busy: the oldest effect gives way.
  locked([&](SoundMixer& m) { m.play(m.free_or_oldest(kLoopChannels), c, volume, false); });
}

void Audio::poll() {
  settle(false);
  if (opening_ || waiting_music_.empty() || (arriving_ && arriving_(waiting_music_))) return;
  // Moved into a local because `music_play` takes the name by reference and clears
  // `waiting_music_`, which would empty its own argument.
  std::string clip = std::exchange(waiting_music_, {});
  music_play(clip, waiting_volume_);
}

void Audio::music_play(const std::string& clip, float volume) {
  settle(false);
  if (opening_) {
    // There is one slot, so the latest request replaces an earlier one.
    waiting_music_ = clip;
    waiting_volume_ = volume;
    return;
  }
  if (!open_) return;
  waiting_music_.clear();
  // Asked for again, music starts again from its start.
  std::unique_ptr<MusicStream> old = locked([&](SoundMixer& m) { return m.take_music(); });
  // The former track is out of the mixer by now, so there is no music until `poll` finds the new
  // clip arrived.
  if (arriving_ && arriving_(clip)) {
    waiting_music_ = clip;
    waiting_volume_ = volume;
    return;
  }
  if (!safe_clip(clip)) {
    fail_once(clip, "not a clip name below the content folder");
    return;
  }
  std::string error;
  // The file is opened outside the lock; only the handover to the mixer needs it.
  auto music = MusicStream::open(content_dir_ / clip, &error);
  if (!music) {
    fail_once(clip, error);
    return;
  }
  locked([&](SoundMixer& m) { m.set_music(std::move(music), volume); });
}

int Audio::loop_play(const std::string& clip, float volume) {
  settle(false);
  if (opening_) {
    for (int channel = 0; channel < kLoopChannels; ++channel)
      if (auto& waiting = waiting_loops_[static_cast<std::size_t>(channel)]; !waiting) {
        // Filling the slot reserves the channel, so the handle is valid before any device exists.
        waiting = Asked{clip, volume};
        return channel;
      }
    fail_once(clip, "every loop channel is busy");
    return -1;
  }
  if (!open_) return -1;
  const Sound* c = chunk(clip);
  if (!c) return -1;
  // Finding a free channel and starting on it share one lock, so the mixer cannot change in
  // between.
  int channel = locked([&](SoundMixer& m) {
    for (int ch = 0; ch < kLoopChannels; ++ch)
      if (!m.playing(ch)) {
        m.play(ch, c, volume, true);
        return ch;
      }
    return -1;
  });
  if (channel < 0) fail_once(clip, "every loop channel is busy");
  return channel;
}

void Audio::loop_stop(int handle) {
  settle(false);
  if (handle < 0 || handle >= kLoopChannels) return;
  if (opening_) waiting_loops_[static_cast<std::size_t>(handle)].reset();
  if (open_) locked([&](SoundMixer& m) { m.stop(handle); });
}

void Audio::music_stop() {
  settle(false);
  waiting_music_.clear();
  // Held in a local so that the stream is destroyed after the lock is released.
  std::unique_ptr<MusicStream> old = locked([](SoundMixer& m) { return m.take_music(); });
}

void Audio::music_set_volume(float volume) {
  settle(false);
  // Kept as well for music still waiting, which then starts at this volume and not the one it was
  // asked for with.
  waiting_volume_ = volume;
  locked([&](SoundMixer& m) { m.set_music_volume(volume); });
}

bool Audio::music_playing() const { return open_ && locked([](SoundMixer& m) { return m.music_playing(); }); }
bool Audio::channel_playing(int channel) const { return open_ && locked([&](SoundMixer& m) { return m.playing(channel); }); }
int Audio::channels_playing() const { return open_ ? locked([](SoundMixer& m) { return m.playing_count(); }) : 0; }
float Audio::music_volume() const { return locked([](SoundMixer& m) { return m.music_volume(); }); }

void Audio::set_paused(bool paused) {
  settle(false);
  paused_ = paused;
  if (open_) locked([&](SoundMixer& m) { m.set_paused(paused); });
}

}  // namespace platform::sdl
