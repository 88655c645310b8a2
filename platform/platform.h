// The narrow interface between the engine and the machine it runs on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/recorder.h"
#include "platform/share_sheet.h"

namespace platform {

class AdLayer;

struct RectPx {
  float x = 0, y = 0, w = 0, h = 0;
};

struct ScreenInfo {
  int width = 1080;   // pixels
  int height = 1920;  // pixels
  RectPx safe_area{0, 0, 1080, 1920};
  float dpi_scale = 1.0f;  // device pixels per density-independent pixel
};

// BackKey is the phone's back key; EscapeKey the desktop keyboard's Escape, a key of its own.
// A finger or button that stays down after its Tap moves as PointerMove and lifts as
// PointerUp; a tap from the console is down and up at once and sends neither.
enum class EventKind { Tap, BackKey, Pause, Resume, Quit, EscapeKey, PointerMove, PointerUp };

struct Event {
  EventKind kind = EventKind::Tap;
  float x = 0, y = 0;    // taps and pointer events: reference-canvas coordinates
  bool held = false;     // a Tap whose pointer stays down
  float dx = 0, dy = 0;  // PointerMove: the move since the last one, canvas units
};

// A 24-bit RGB picture, rows top to bottom.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3
};

enum class LogLevel { Info, Warning, Error };

class Platform {
 public:
  virtual ~Platform() = default;

  // Screen and input.
  virtual ScreenInfo screen() const = 0;
  virtual std::vector<Event> poll_events() = 0;

  // Seconds since the app started; read once at the start of every frame.
  virtual double now() = 0;
  // Called by the engine after each frame (the headless clock steps here).
  virtual void end_frame() {}

  // Drawing: the whole frame at once. Textures made by the engine are uploaded
  // before the first list that names them.
  virtual void upload_texture(int id, const RgbImage& image) = 0;
  virtual void submit(const DrawList& list) = 0;
  // The last submitted frame as RGB, when the platform can draw it.
  virtual std::optional<RgbImage> capture_screen() = 0;

  // Audio: overlapping one-shots, and one looping music source.
  // `cue` is the caller's number for the effect (recorded by headless runs).
  virtual void play_effect(const std::string& clip, float volume, int cue) = 0;
  virtual void music_play(const std::string& clip, float volume) = 0;
  virtual void music_stop() = 0;
  virtual void music_set_volume(float volume) = 0;
  // Looping sounds beside the music (a running tap, a humming machine), each stopped by
  // its handle; -1 when no loop could be started.
  virtual int loop_play(const std::string& clip, float volume) = 0;
  virtual void loop_stop(int handle) = 0;

  // Files: where the preference store and the temporary cache live.
  virtual std::filesystem::path data_dir() const = 0;
  virtual std::filesystem::path cache_dir() const = 0;

  // Queries, asked at the moment of use and never cached by callers.
  virtual bool reachable() const = 0;
  virtual std::string system_language() const = 0;  // "en", "ja", "zh-Hant", ...
  virtual bool is_android() const = 0;

  // Actions.
  virtual void open_url(const std::string& url) = 0;
  virtual void log(LogLevel level, const std::string& line) = 0;
  virtual void request_quit() = 0;
  virtual bool quit_requested() const = 0;

  // The system share sheet, when the platform has one.
  virtual ShareSheet* share_sheet() { return nullptr; }

  // The ad services, when the platform has them (platform/ads/ad_layer.h).
  virtual AdLayer* ad_layer() { return nullptr; }

  // Outputs recorded for the console and tests (sounds, links, log lines, ...).
  virtual Recorder* recorder_if_any() { return nullptr; }
};

}  // namespace platform
