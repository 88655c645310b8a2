// An ad layer without a network: ads "load" after a set number of frames, every call and
// event is written to the recorder's "ads" channel, and a shown full-screen ad closes
// after a set number of frames or when told to. The headless platform runs on it; the
// house ads build their drawing on it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/ads/ad_layer.h"
#include "platform/recorder.h"

namespace platform {

struct RecordingAdOptions {
  int load_frames = 30;    // a load completes in the poll this many frames after it began
  int close_frames = 120;  // a shown full-screen ad closes by itself after this many; 0: never
  bool fill = true;        // false: every load fails
};

class RecordingAdLayer : public AdLayer {
 public:
  // `recorder` may be null (nothing recorded); `scale` gives the device scale when asked.
  RecordingAdLayer(Recorder* recorder, std::function<float()> scale, RecordingAdOptions options = {});

  float device_scale() override;
  AdSize anchored_adaptive_banner_size(int width) override;
  AdHandle banner_create(const std::string& unit_id, AdSize size, AdPosition position) override;
  void banner_load(AdHandle banner, const AdRequest& request) override;
  void banner_show(AdHandle banner) override;
  void banner_hide(AdHandle banner) override;
  void banner_destroy(AdHandle banner) override;
  AdHandle interstitial_create(const std::string& unit_id) override;
  void interstitial_on_closed(AdHandle interstitial, std::function<void()> handler) override;
  void interstitial_load(AdHandle interstitial, const AdRequest& request) override;
  bool interstitial_is_loaded(AdHandle interstitial) override;
  void interstitial_show(AdHandle interstitial) override;
  void interstitial_destroy(AdHandle interstitial) override;
  void video_start(const std::string& media_id) override;
  bool video_can_show(const std::string& zone_id) override;
  void video_show(const std::string& zone_id) override;
  void poll() override;

  // Controls for tests and the console.
  RecordingAdOptions& options() { return options_; }
  // Every load now in progress fails.
  void fail_loading();
  // The full-screen ad on screen closes at the next poll.
  void close_showing();

  // What is on screen.
  enum class Kind { Banner, Interstitial };
  struct Ad {
    Kind kind = Kind::Banner;
    std::string unit_id;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    int frames_left = 0;  // > 0 while loading
    bool loaded = false;
    bool hidden = false;     // banners: hidden by a call
    bool destroyed = false;  // kept only while it is still on screen
    std::function<void()> on_closed;
  };
  const std::map<AdHandle, Ad>& ads() const { return ads_; }
  // A banner is on screen once loaded, until hidden or destroyed.
  bool banner_visible(AdHandle banner) const;
  // The interstitial on screen (0: none), whether the video ad is, and for how many polls.
  AdHandle showing_interstitial() const { return showing_; }
  bool video_showing() const { return video_showing_; }
  int shown_polls() const { return shown_polls_; }

 protected:
  void record(const std::string& line);
  Ad* live(AdHandle handle, Kind kind);

 private:
  static std::string extras_text(const AdRequest& request);
  void start_load(AdHandle handle, Ad& ad);

  Recorder* recorder_;
  std::function<float()> scale_;
  RecordingAdOptions options_;
  std::map<AdHandle, Ad> ads_;
  AdHandle next_handle_ = 1;
  AdHandle showing_ = 0;
  bool video_started_ = false;
  int video_frames_left_ = 0;  // > 0 while the next video ad is being fetched
  bool video_ready_ = false;
  bool video_showing_ = false;
  int shown_polls_ = 0;
  bool close_requested_ = false;
};

}  // namespace platform
