// The recording ad layer: ad objects by handle, loads counted in frames, a log of every call.
#include "platform/ads/recording_ad_layer.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Simulates ads by counting polls and logging calls to the recorder. A load call sets a countdown,
// `poll` runs it down and settles the load by the `fill` option, and showing a full-screen ad uses
// that load up. Either one interstitial or the video ad can be on screen, and both share the poll
// counter and the close request. Closing happens inside `poll`, so without regular polls no load
// finishes and no full-screen ad goes away.
std::string tag(AdHandle h) { return "#" + std::to_string(h); }
const char* yes_no(bool b) { return b ? "yes" : "no"; }
const char* where(AdPosition p) { return p == AdPosition::Top ? "top" : "bottom"; }
std::string size_text(AdSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

}  // namespace

RecordingAdLayer::RecordingAdLayer(Recorder* recorder, std::function<float()> scale, RecordingAdOptions options)
    : recorder_(recorder), scale_(std::move(scale)), options_(options) {}

void RecordingAdLayer::record(const std::string& line) {
  if (recorder_) recorder_->add("ads", line);
}

std::string RecordingAdLayer::extras_text(const AdRequest& request) {
  std::string out = "{";
  for (size_t i = 0; i < request.extras.size(); ++i)
    out += (i ? "," : "") + request.extras[i].first + "=" + request.extras[i].second;
  return out + "}";
}

// Gives null for an unknown handle, a handle of the other kind, or an interstitial destroyed while
// still on screen. Calls on such handles are therefore logged but change nothing.
RecordingAdLayer::Ad* RecordingAdLayer::live(AdHandle handle, Kind kind) {
  auto it = ads_.find(handle);
  if (it == ads_.end() || it->second.destroyed || it->second.kind != kind) return nullptr;
  return &it->second;
}

float RecordingAdLayer::device_scale() {
  float s = scale_ ? scale_() : 1.0f;
  std::ostringstream line;
  line << "device_scale " << s;
  record(line.str());
  return s;
}

// The arithmetic is in integers: width 360 gives height 54, 320 gives 48 raised to 50, and 1000
// gives 150 cut to 90. A negative width becomes 0 with height 50.
AdSize RecordingAdLayer::anchored_adaptive_banner_size(int width) {
  // Our own rule: a strip about a seventh as tall as it is wide, within 50..90 dp.
  AdSize size{std::max(width, 0), std::clamp(width * 3 / 20, 50, 90)};
  record("adaptive_size " + std::to_string(width) + " -> " + size_text(size));
  return size;
}

AdHandle RecordingAdLayer::banner_create(const std::string& unit_id, AdSize size, AdPosition position) {
  // The counter starts at 1 and only goes up, so 0 can mean "nothing showing" and a destroyed ad's
  // handle is not handed to a new ad.
  AdHandle h = next_handle_++;
  Ad ad;
  ad.kind = Kind::Banner;
  ad.unit_id = unit_id;
  ad.size = size;
  ad.position = position;
  ads_[h] = std::move(ad);
  record("banner_create " + tag(h) + " " + unit_id + " " + size_text(size) + " " + where(position));
  return h;
}

void RecordingAdLayer::start_load(AdHandle handle, Ad& ad) {
  (void)handle;
  // Reloading drops the earlier load at once, so a visible banner disappears until the new load
  // completes.
  ad.loaded = false;
  // At least 1, because `poll` skips ads whose count is 0 and the load would never finish.
  ad.frames_left = std::max(options_.load_frames, 1);
}

void RecordingAdLayer::banner_load(AdHandle banner, const AdRequest& request) {
  record("banner_load " + tag(banner) + " " + extras_text(request));
  if (Ad* ad = live(banner, Kind::Banner)) start_load(banner, *ad);
}

void RecordingAdLayer::banner_show(AdHandle banner) {
  record("banner_show " + tag(banner));
  if (Ad* ad = live(banner, Kind::Banner)) ad->hidden = false;
}

void RecordingAdLayer::banner_hide(AdHandle banner) {
  record("banner_hide " + tag(banner));
  if (Ad* ad = live(banner, Kind::Banner)) ad->hidden = true;
}

void RecordingAdLayer::banner_destroy(AdHandle banner) {
  record("banner_destroy " + tag(banner));
  if (live(banner, Kind::Banner)) ads_.erase(banner);
}

bool RecordingAdLayer::banner_visible(AdHandle banner) const {
  auto it = ads_.find(banner);
  return it != ads_.end() && it->second.kind == Kind::Banner && !it->second.destroyed && it->second.loaded &&
         !it->second.hidden;
}

AdHandle RecordingAdLayer::interstitial_create(const std::string& unit_id) {
  AdHandle h = next_handle_++;
  Ad ad;
  ad.kind = Kind::Interstitial;
  ad.unit_id = unit_id;
  ads_[h] = std::move(ad);
  record("interstitial_create " + tag(h) + " " + unit_id);
  return h;
}

void RecordingAdLayer::interstitial_on_closed(AdHandle interstitial, std::function<void()> handler) {
  record("interstitial_on_closed " + tag(interstitial));
  if (Ad* ad = live(interstitial, Kind::Interstitial)) ad->on_closed = std::move(handler);
}

void RecordingAdLayer::interstitial_load(AdHandle interstitial, const AdRequest& request) {
  record("interstitial_load " + tag(interstitial) + " " + extras_text(request));
  if (Ad* ad = live(interstitial, Kind::Interstitial)) start_load(interstitial, *ad);
}

bool RecordingAdLayer::interstitial_is_loaded(AdHandle interstitial) {
  Ad* ad = live(interstitial, Kind::Interstitial);
  bool loaded = ad && ad->loaded;
  record("interstitial_is_loaded " + tag(interstitial) + " -> " + yes_no(loaded));
  return loaded;
}

void RecordingAdLayer::interstitial_show(AdHandle interstitial) {
  record("interstitial_show " + tag(interstitial));
  Ad* ad = live(interstitial, Kind::Interstitial);
  // One full-screen ad at a time; an interstitial is shown once.
  if (!ad || !ad->loaded || showing_ || video_showing_) return;
  ad->loaded = false;
  showing_ = interstitial;
  shown_polls_ = 0;
  close_requested_ = false;
}

void RecordingAdLayer::interstitial_destroy(AdHandle interstitial) {
  record("interstitial_destroy " + tag(interstitial));
  Ad* ad = live(interstitial, Kind::Interstitial);
  if (!ad) return;
  // `poll` looks the ad up by `showing_` to log its closing, so an ad on screen has to keep its
  // entry until then.
  if (showing_ == interstitial) {
    // Still on screen: it goes when the player closes it, and tells nobody.
    ad->destroyed = true;
    ad->on_closed = nullptr;
  } else {
    ads_.erase(interstitial);
  }
}

void RecordingAdLayer::video_start(const std::string& media_id) {
  record("video_start " + media_id);
  // Only the first start with a media id begins a fetch; later fetches are begun by `poll` after a
  // video closes.
  if (video_started_ || media_id.empty()) return;
  video_started_ = true;
  video_ready_ = false;
  video_frames_left_ = std::max(options_.load_frames, 1);
}

bool RecordingAdLayer::video_can_show(const std::string& zone_id) {
  bool can = video_started_ && video_ready_ && !video_showing_ && !showing_ && !zone_id.empty();
  record("video_can_show " + zone_id + " -> " + yes_no(can));
  return can;
}

void RecordingAdLayer::video_show(const std::string& zone_id) {
  record("video_show " + zone_id);
  // These are the conditions of `video_can_show`, tested directly because calling it would add its
  // own line to the log.
  if (!video_started_ || !video_ready_ || video_showing_ || showing_ || zone_id.empty()) return;
  video_ready_ = false;
  video_showing_ = true;
  shown_polls_ = 0;
  close_requested_ = false;
}

// `start_load` has already cleared `loaded`, so zeroing the count is enough to end a load as
// failed: `poll` then passes over it.
void RecordingAdLayer::fail_loading() {
  for (auto& [h, ad] : ads_)
    if (ad.frames_left > 0) {
      ad.frames_left = 0;
      record("failed " + tag(h));
    }
  if (video_frames_left_ > 0) {
    video_frames_left_ = 0;
    record("video_failed");
  }
}

void RecordingAdLayer::close_showing() {
  // A request made with nothing on screen is dropped, so it cannot close an ad shown later.
  if (showing_ || video_showing_) close_requested_ = true;
}

void RecordingAdLayer::poll() {
  for (auto& [h, ad] : ads_) {
    // With `load_frames` at 3 the count goes 2, 1, 0 and the load settles in the third poll. Ads
    // that are not loading leave at the first test, before the decrement.
    if (ad.frames_left <= 0 || --ad.frames_left > 0) continue;
    ad.loaded = options_.fill;
    record((options_.fill ? "loaded " : "failed ") + tag(h));
  }
  if (video_frames_left_ > 0 && --video_frames_left_ == 0) {
    video_ready_ = options_.fill;
    record(options_.fill ? "video_loaded" : "video_failed");
  }

  if (!showing_ && !video_showing_) return;
  ++shown_polls_;
  // With `close_frames` at 120, the 120th poll after showing closes the ad; a request from
  // `close_showing` takes effect at the next poll whatever the count.
  if (options_.close_frames > 0 && shown_polls_ >= options_.close_frames) close_requested_ = true;
  if (!close_requested_) return;
  close_requested_ = false;
  shown_polls_ = 0;

  if (video_showing_) {
    video_showing_ = false;
    record("video_closed");
    // The next video ad is fetched at once.
    video_frames_left_ = std::max(options_.load_frames, 1);
    return;
  }
  // Cleared before the handler runs, so the handler can show another interstitial straight away.
  // The handler is called through a copy, which lets it destroy this very ad while running.
  AdHandle closed = std::exchange(showing_, 0);
  auto it = ads_.find(closed);
  if (it == ads_.end()) return;
  record("closed " + tag(closed));
  if (it->second.destroyed) {
    ads_.erase(it);
    return;
  }
  // The handler may create and load ads: it runs after this layer's own bookkeeping.
  if (auto handler = it->second.on_closed) handler();
}

}  // namespace platform
