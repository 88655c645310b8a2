// The ad services the game asks for: banners, interstitials and a video ad, behind one
// narrow interface. Every implementation runs on the frame-loop thread and delivers
// its events (a closed interstitial) from `poll`, which the platform calls once per frame.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class AdPosition { Top, Bottom };

// In density-independent pixels.
struct AdSize {
  int width = 0, height = 0;
  bool operator==(const AdSize&) const = default;
};

// A built request: the extras, in the order they were added.
struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& add_extra(std::string key, std::string value) {
    request_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

// An ad object made by the layer; 0 is none. A handle outlives nothing: once
// destroyed, every call with it does nothing.
using AdHandle = int;

class AdLayer {
 public:
  virtual ~AdLayer() = default;

  // Screen pixels per density-independent pixel.
  virtual float device_scale() = 0;
  // The banner size for `width` (dp) in the current orientation.
  virtual AdSize anchored_adaptive_banner_size(int width) = 0;

  // Banners: appear by themselves once loaded, unless hidden.
  virtual AdHandle banner_create(const std::string& unit_id, AdSize size, AdPosition position) = 0;
  virtual void banner_load(AdHandle banner, const AdRequest& request) = 0;
  virtual void banner_show(AdHandle banner) = 0;
  virtual void banner_hide(AdHandle banner) = 0;
  virtual void banner_destroy(AdHandle banner) = 0;

  // Interstitials. The closed handler runs from `poll`, once per close.
  virtual AdHandle interstitial_create(const std::string& unit_id) = 0;
  virtual void interstitial_on_closed(AdHandle interstitial, std::function<void()> handler) = 0;
  virtual void interstitial_load(AdHandle interstitial, const AdRequest& request) = 0;
  virtual bool interstitial_is_loaded(AdHandle interstitial) = 0;
  virtual void interstitial_show(AdHandle interstitial) = 0;
  // A showing interstitial stays on screen until the player closes it; its handler is dropped.
  virtual void interstitial_destroy(AdHandle interstitial) = 0;

  // The video ad.
  virtual void video_start(const std::string& media_id) = 0;
  virtual bool video_can_show(const std::string& zone_id) = 0;
  virtual void video_show(const std::string& zone_id) = 0;

  // Once per frame, at the start of the frame: loads progress, events are delivered.
  virtual void poll() = 0;
};

}  // namespace platform
