// The five ad placements: top and bottom banners, the interstitials on return from the
// background and on leaving for the title, and the video ad.
#pragma once

#include <optional>

#include "engine/engine.h"
#include "game/ads/ad_settings.h"
#include "platform/ads/ad_layer.h"

namespace game {

// Whether requests are to be non-personalised (consent flag 1); nullopt without a consent store.
std::optional<bool> non_personalised_ads(engine::Engine& engine);

// A banner at the top or the bottom of the screen, requested at creation.
class BannerPlacement : public engine::Component {
 public:
  void on_destroy() override;
  platform::AdHandle banner_view() const { return bannerView; }

 protected:
  BannerPlacement(platform::AdPosition position, std::string AdIds::*unit) : position_(position), unit_(unit) {}
  void request(bool non_personalised);
  void show_banner();
  void hide_banner();

 private:
  platform::AdHandle bannerView = 0;
  platform::AdPosition position_;
  std::string AdIds::*unit_;
};

class AdHeader : public BannerPlacement {
 public:
  AdHeader() : BannerPlacement(platform::AdPosition::Top, &AdIds::top_banner) {}
  void HeaderShow() { show_banner(); }
  void HeaderHide() { hide_banner(); }
  void awake() override;
  static void describe(engine::TypeBuilder<AdHeader>& t);

 private:
  void GdRequestBanner1() { request(true); }
  void RequestBanner1() { request(false); }
};

class AdFooter : public BannerPlacement {
 public:
  AdFooter() : BannerPlacement(platform::AdPosition::Bottom, &AdIds::bottom_banner) {}
  void FooterShow() { show_banner(); }
  void FooterHide() { hide_banner(); }
  void awake() override;
  static void describe(engine::TypeBuilder<AdFooter>& t);

 private:
  void GdRequestBanner2() { request(true); }
  void RequestBanner2() { request(false); }
};

// The interstitial shown when the app returns from the background, behind the cover `Load1`.
class AdBG : public engine::Component {
 public:
  engine::Object* Load1 = nullptr;

  void GdRequestInterstitial2() { request(true); }
  void RequestInterstitial2() { request(false); }
  void HandleOnAdClosed();
  void awake() override;
  void on_app_pause(bool paused) override;
  void on_destroy() override;
  static void describe(engine::TypeBuilder<AdBG>& t);
  platform::AdHandle current() const { return interstitial; }

 private:
  void insute();
  void request(bool non_personalised);
  void request_by_consent();
  void lift_cover();
  platform::AdHandle interstitial = 0;
  platform::AdHandle covered_for_ = 0;  // the interstitial the cover waits for; 0: no cover up
};

// The interstitial shown on the way back to the title.
class AdEndScreen : public engine::Component {
 public:
  void AdTitle();
  void awake() override;
  void on_destroy() override;
  static void describe(engine::TypeBuilder<AdEndScreen>& t);
  platform::AdHandle current() const { return interstitial; }

 private:
  void GdRequestInterstitial() { request(true); }
  void RequestInterstitial() { request(false); }
  void AdEND();
  void request(bool non_personalised);
  platform::AdHandle interstitial = 0;
  bool leaving_ = false;  // the switch to the title has started
};

// The video ad, shown on request when the player has not asked for non-personalised ads.
class AdMovie : public engine::Component {
 public:
  void MoviePlay();
  void awake() override;
  static void describe(engine::TypeBuilder<AdMovie>& t);
};

}  // namespace game
