// A real platform without a window: fixed screen, virtual clock, every output recorded.
#pragma once

#include <deque>
#include <map>

#include "platform/ads/recording_ad_layer.h"
#include "platform/automation.h"
#include "platform/headless/share_sheet.h"
#include "platform/headless/software_frame.h"
#include "platform/platform.h"

namespace platform {

struct HeadlessOptions {
  ScreenInfo screen;
  std::filesystem::path data_dir;  // required
  std::string language = "en";
  bool reachable = true;
  bool android = false;
  double frame_step = 1.0 / 60.0;
  // Where the pictures named by the draw list are read for screen captures (the
  // content's art folder); empty: captures show rectangles and textures only.
  std::filesystem::path picture_dir;
};

struct MusicState {
  bool playing = false;
  std::string clip;
  float volume = 1.0f;
  int starts = 0;  // times the music was started, each from its beginning
};

class HeadlessPlatform : public Platform, public Automation {
 public:
  explicit HeadlessPlatform(HeadlessOptions options);

  // Inputs, delivered at the next poll.
  void inject(Event event) override { pending_.push_back(event); }
  void set_reachable(bool reachable) override { options_.reachable = reachable; }
  Recorder& recorder() override { return recorder_; }
  void set_screen(ScreenInfo screen) { options_.screen = screen; }

  const MusicState& music() const { return music_; }
  const DrawList& last_frame() const { return last_frame_; }
  long frames() const { return frames_; }

  ScreenInfo screen() const override { return options_.screen; }
  std::vector<Event> poll_events() override;
  double now() override { return clock_; }
  void end_frame() override;
  void upload_texture(int id, const RgbImage& image) override;
  void submit(const DrawList& list) override { last_frame_ = list; }
  // The last submitted frame, drawn in software (text is not drawn).
  std::optional<RgbImage> capture_screen() override;
  void play_effect(const std::string& clip, float volume, int cue) override;
  void music_play(const std::string& clip, float volume) override;
  void music_stop() override { music_.playing = false; }
  void music_set_volume(float volume) override { music_.volume = volume; }
  int loop_play(const std::string& clip, float volume) override;
  void loop_stop(int handle) override { loops_.erase(handle); }
  // The looping sounds playing now, by handle.
  const std::map<int, std::string>& loops() const { return loops_; }
  std::filesystem::path data_dir() const override { return options_.data_dir; }
  std::filesystem::path cache_dir() const override { return options_.data_dir / "cache"; }
  bool reachable() const override { return options_.reachable; }
  std::string system_language() const override { return options_.language; }
  bool is_android() const override { return options_.android; }
  void open_url(const std::string& url) override { recorder_.add("urls", url); }
  void log(LogLevel level, const std::string& line) override;
  Recorder* recorder_if_any() override { return &recorder_; }
  AdLayer* ad_layer() override { return &ads_; }
  RecordingAdLayer& ads() { return ads_; }
  ShareSheet* share_sheet() override { return &share_sheet_; }
  void request_quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }

 private:
  HeadlessOptions options_;
  std::deque<Event> pending_;
  Recorder recorder_;
  RecordingAdLayer ads_{&recorder_, [this] { return options_.screen.dpi_scale; }};
  HeadlessShareSheet share_sheet_{recorder_};
  SoftwareFrame software_frame_;
  MusicState music_;
  std::map<int, std::string> loops_;
  int next_loop_ = 0;
  DrawList last_frame_;
  std::map<int, std::pair<int, int>> textures_;
  double clock_ = 0;
  long frames_ = 0;
  bool quit_ = false;
};

}  // namespace platform
