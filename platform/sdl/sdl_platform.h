// The game in a window: SDL2 video, input, audio and the machine's services.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/house_ad_layer.h"
#include "platform/automation.h"
#include "platform/platform.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/share_sheet.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class Audio;
class TextRenderer;
struct LaidText;

// Where pictures come from when they are not all on the disk from the start (a browser
// fetches them). Asked before a picture is drawn or decoded ahead: false means it has
// not arrived yet, and the frame goes on without it.
class PictureArrival {
 public:
  virtual ~PictureArrival() = default;
  virtual void begin_frame() {}
  virtual bool ready(const std::string& picture, bool on_screen) = 0;
};

struct SdlOptions {
  std::filesystem::path content_dir;    // holds art/ and audio/
  std::filesystem::path data_dir;       // empty: SDL's preference folder
  std::optional<std::string> language;  // instead of the system's
  std::string fallback_language = "en";
  std::optional<bool> reachable;        // instead of the network state
  bool android = false;
  int window_width = 540, window_height = 960;
  std::optional<RectPx> safe_area;      // window pixels
  bool software = false;                // the software renderer even when there is a GPU
  bool vsync = true;
  bool pace_frames = true;              // without vsync, hold frames to 60 per second
  std::optional<std::size_t> picture_cache_bytes;  // else picture_cache_views canvases
  double picture_cache_views = 0;                  // canvas-sized pictures; 0: the platform's default
  Prefetching prefetching = Prefetching::Worker;   // PerFrame where there are no threads
  bool echo_log = true;                 // log lines also to stderr
  bool open_links = true;               // false: links are only recorded
  bool process_ends_with_it = false;    // the program ends when the platform goes: quit fast
  bool audio_in_background = false;     // the audio device opens on a thread, not before the first frame
  bool audio_after_first_frame = false;  // the audio device opens in the frame after the first is shown
  std::filesystem::path pictures_dir;   // where shared pictures are saved; empty: the user's pictures folder
  HouseAdOptions house_ads;             // the pages the house ads show; empty: one made up
  std::function<double()> clock;        // seconds for now(); empty: the machine's clock (tests set one)
  std::function<void(double)> sleep;    // waits that many seconds; empty: SDL_Delay (tests set one)
  std::shared_ptr<PictureArrival> arrival;  // null: every picture is on the disk
  std::function<bool(const std::string&)> clip_arriving;  // true for a clip on its way; null: all here
  // True while fonts of the content's fonts/ folder are on their way; null: all here.
  std::function<bool()> fonts_arriving;
  // The share sheet instead of saving into the pictures folder.
  std::function<std::unique_ptr<ShareSheet>(Recorder*, DesktopShareSheet::Notify)> make_share_sheet;
};

class SdlPlatform : public Platform, public Automation {
 public:
  // Null with `error` set when no window can be opened.
  static std::unique_ptr<SdlPlatform> create(SdlOptions options, std::string* error);
  ~SdlPlatform() override;

  // Automation.
  void inject(Event event) override { injected_.push_back(event); }
  void set_reachable(bool reachable) override { options_.reachable = reachable; }
  Recorder& recorder() override { return recorder_; }

  ScreenInfo screen() const override;
  std::vector<Event> poll_events() override;
  double now() override;
  void end_frame() override;
  void upload_texture(int id, const RgbImage& image) override;
  void submit(const DrawList& list) override;
  std::optional<RgbImage> capture_screen() override;
  void play_effect(const std::string& clip, float volume, int cue) override;
  void music_play(const std::string& clip, float volume) override;
  void music_stop() override;
  void music_set_volume(float volume) override;
  int loop_play(const std::string& clip, float volume) override;
  void loop_stop(int handle) override;
  std::filesystem::path data_dir() const override { return data_dir_; }
  std::filesystem::path cache_dir() const override { return data_dir_ / "cache"; }
  bool reachable() const override;
  std::string system_language() const override;
  bool is_android() const override { return options_.android; }
  void open_url(const std::string& url) override;
  void log(LogLevel level, const std::string& line) override;
  void request_quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }
  Recorder* recorder_if_any() override { return &recorder_; }
  // No system sheet on the desktop: the picture is saved and the log says where.
  ShareSheet* share_sheet() override { return other_share_sheet_ ? other_share_sheet_.get() : share_sheet_.get(); }
  // House ads, drawn over every frame; they record their calls in "ads".
  AdLayer* ad_layer() override { return ads_.get(); }

  // For tests and benchmarks.
  Letterbox letterbox() const;
  const PictureCache& pictures() const { return *pictures_; }
  PictureCache& pictures() { return *pictures_; }
  std::string renderer_name() const;
  double last_draw_seconds() const { return last_draw_seconds_; }  // drawing and presenting
  long frames_presented() const { return presented_; }  // frames drawn and put on screen
  bool audio_device() const;
  const Audio& audio() const { return *audio_; }
  HouseAdLayer& house_ads() { return *ads_; }
  DesktopShareSheet& desktop_share_sheet() { return *share_sheet_; }

 private:
  SdlPlatform() = default;
  void draw(const DrawList& list);
  // An opaque item over the whole window: nothing listed before it shows.
  bool covers_output(const DrawItem& item, const Letterbox& box);
  // Output pixels an item is drawn within (its box, clip and the canvas cut), all it may
  // touch (none when that is unknown before drawing it), and what it paints over whole.
  Rect drawn_area(const DrawItem& item, const Letterbox& box) const;
  std::optional<Rect> reach(const DrawItem& item, const Letterbox& box) const;
  std::optional<Rect> opaque_part(const DrawItem& item, const Letterbox& box);
  // `hole`: a part later opaque items paint over, which a plain rectangle leaves out.
  void draw_item(const DrawItem& item, const Letterbox& box, const std::optional<Rect>& hole = std::nullopt);
  // The text of a text item laid out at the size it is drawn (kept by the text renderer).
  const LaidText* laid_text(const DrawItem& item, const Letterbox& box);
  // Offers a tap in output pixels to the ads; true when one took it.
  bool ads_take_tap(float px, float py, const ScreenInfo& s);
  void output_size(int* w, int* h) const;
  // A quit event (the window closed, SIGTERM) is waiting in the queue.
  bool quit_pending() const;

  SdlOptions options_;
  std::filesystem::path data_dir_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* white_ = nullptr;
  bool has_vsync_ = false;
  std::unique_ptr<PictureCache> pictures_;
  mutable double reachable_checked_ = -1;  // when the network was last looked at
  mutable bool reachable_cached_ = false;
  double cache_views_ = 0;  // the cap in canvas-sized pictures
  Letterbox cache_box_;     // the canvas in the window when the cap was set
  std::unique_ptr<TextRenderer> text_;
  // The button or finger that went down with the last tap, while it stays down.
  struct HeldPointer {
    bool down = false, dragging = false;
    float press_x = 0, press_y = 0;  // where it went down, output pixels
    float x = 0, y = 0;              // where it is, canvas units
  };
  HeldPointer pointer_;
  std::unique_ptr<Audio> audio_;
  struct EngineTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  std::map<int, EngineTexture> textures_;
  std::vector<Event> injected_;
  // Bounded: nothing reads a window session's records but a script, and it reads often.
  static constexpr std::size_t kKeptRecords = 1000;
  Recorder recorder_{kKeptRecords};
  std::unique_ptr<HouseAdLayer> ads_;
  std::unique_ptr<DesktopShareSheet> share_sheet_;
  std::unique_ptr<ShareSheet> other_share_sheet_;
  DrawList last_;
  DrawList ads_overlay_;  // the ads as they were when `last_` was submitted
  // A frame like the one on screen is neither drawn nor presented again, unless
  // something that the lists do not show changed: the window, an engine texture, or a
  // picture that had not arrived.
  bool redraw_ = true;
  bool waiting_picture_ = false;
  Letterbox drawn_box_;
  bool presented_this_frame_ = false;
  long presented_ = 0;
  std::vector<PictureCache::Next> covered_;  // pictures the last drawn frame hid under a cover
  std::uint64_t start_counter_ = 0;
  double last_frame_end_ = 0;
  double last_draw_seconds_ = 0;
  bool paused_ = false;
  bool minimized_ = false;
  bool quit_ = false;
};

}  // namespace platform::sdl
