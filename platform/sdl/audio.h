// Sound on SDL's audio device: overlapping effects, looping sounds and one looping music
// track, mixed by the game (platform/sdl/sound_mixer.h). Without an audio device every call
// is silently accepted.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sound.h"
#include "platform/sdl/sound_mixer.h"

namespace platform::sdl {

class Audio {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // When the device is opened: at once; on a thread of its own, as finding one can take a
  // tenth of a second that the first frame would wait; or when `open_device_now` is called
  // (where there are no threads: a browser, which plays nothing before a tap anyway).
  // What is asked for before it is open plays once it is.
  enum class Opening { now, in_background, later };
  // `content_dir`: clips are named relative to it ("audio/se00.wav").
  Audio(std::filesystem::path content_dir, LogFn log, Opening opening = Opening::now);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Waits for a device being opened (one left for later is opened now).
  bool has_device();
  // Opens a device left for later; nothing once it is open or opening.
  void open_device_now();
  // The program is ending: every sound stops now and the device is left to the end of
  // the process, as closing it waits for its thread to finish a buffer.
  void leave_device_to_exit() { leave_open_ = true; }
  void play_effect(const std::string& clip, float volume);
  void music_play(const std::string& clip, float volume);
  void music_stop();
  void music_set_volume(float volume);
  bool music_playing() const;
  // Looping sounds on channels kept apart from the effects; the handle is the channel.
  int loop_play(const std::string& clip, float volume);
  void loop_stop(int handle);
  // Pauses everything while the app is in the background.
  void set_paused(bool paused);

  // Where clips arrive after the start (a browser fetches them): true for a clip that is
  // on its way. Such a clip is not played yet and not counted as failed; music asked for
  // meanwhile starts when it has arrived (`poll`, once a frame).
  void set_arriving(std::function<bool(const std::string&)> arriving) { arriving_ = std::move(arriving); }
  void poll();

  static constexpr int kLoopChannels = 2;

  // What is playing, as the mixer sees it (for tests).
  bool channel_playing(int channel) const;
  int channels_playing() const;
  float music_volume() const;

 private:
  struct Opened {
    bool ok = false;
    std::string error;
    std::uint32_t device = 0;
  };
  struct Asked {
    std::string clip;
    float volume = 1;
  };
  Opened open_device();
  static void fill(void* mixer, std::uint8_t* stream, int bytes);
  // Takes in the device once the thread opening it is done (with `wait`, waits for it),
  // then plays what was asked for meanwhile.
  void settle(bool wait);
  const Sound* chunk(const std::string& clip);
  // The mixer is touched under the device's lock, as its thread mixes from it.
  template <typename F>
  auto locked(F f) const;
  void fail_once(const std::string& clip, const std::string& why);

  std::filesystem::path content_dir_;
  LogFn log_;
  bool open_ = false;
  bool leave_open_ = false;
  std::uint32_t device_ = 0;
  std::unique_ptr<SoundMixer> mixer_ = std::make_unique<SoundMixer>();
  std::map<std::string, std::unique_ptr<Sound>> chunks_;  // kept while the mixer may play them
  std::set<std::string> failed_;
  std::function<bool(const std::string&)> arriving_;
  std::string waiting_music_;  // asked for before it arrived, or before the device was open
  float waiting_volume_ = 1;

  // While the device is being opened.
  bool opening_ = false;
  std::thread opener_;
  std::atomic<bool> opened_{false};
  Opened result_;  // written by the opener before `opened_`
  std::vector<Asked> waiting_effects_;
  std::array<std::optional<Asked>, kLoopChannels> waiting_loops_;  // by the channel handed out
  bool paused_ = false;
};

}  // namespace platform::sdl
