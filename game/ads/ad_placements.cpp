// Ad placements: which calls reach the ad layer, in which order, by the consent answer.
#include "game/ads/ad_placements.h"

#include <cmath>
#include <utility>

#include "game/state/fade_manager.h"
#include "game/state/flag_stores.h"

namespace game {

std::optional<bool> non_personalised_ads(engine::Engine& engine) {
  auto* consent = GdManager::Instance(engine);
  if (!consent) return std::nullopt;
  return consent->flags[Consent::NonPersonalAds];
}

// ---- banners ----------------------------------------------------------------------

void BannerPlacement::request(bool non_personalised) {
  auto ads = ad_context(engine());
  if (!ads) return;
  platform::AdLayer& layer = *ads->layer;
  if (bannerView) layer.banner_destroy(std::exchange(bannerView, 0));

  auto screen = engine().platform().screen();
  float pixels = screen.safe_area.w > 0 ? screen.safe_area.w : static_cast<float>(screen.width);
  float scale = layer.device_scale();
  // A device that reports no scale is taken as one pixel per unit rather than dividing by it.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  int width = static_cast<int>(pixels / scale);
  engine().log(platform::LogLevel::Info, "requesting width: " + std::to_string(width));

  platform::AdSize size = layer.anchored_adaptive_banner_size(width);
  bannerView = layer.banner_create(ads->ids.*unit_, size, position_);
  layer.banner_load(bannerView, build_request(non_personalised));
}

void BannerPlacement::show_banner() {
  auto* layer = engine().platform().ad_layer();
  if (layer && bannerView) layer->banner_show(bannerView);
}

void BannerPlacement::hide_banner() {
  auto* layer = engine().platform().ad_layer();
  if (!layer || !bannerView) return;
  layer->banner_hide(bannerView);
  // Nothing asks again: the placement stays empty until its scene makes it anew.
  layer->banner_destroy(std::exchange(bannerView, 0));
}

void BannerPlacement::on_destroy() {
  auto* layer = engine().platform().ad_layer();
  if (layer && bannerView) layer->banner_destroy(std::exchange(bannerView, 0));
}

void AdHeader::awake() {
  auto npa = non_personalised_ads(engine());
  if (!npa) return;
  if (*npa) GdRequestBanner1();
  else RequestBanner1();
}

void AdFooter::awake() {
  auto npa = non_personalised_ads(engine());
  if (!npa) return;
  if (*npa) GdRequestBanner2();
  else RequestBanner2();
}

void AdHeader::describe(engine::TypeBuilder<AdHeader>& t) {
  t.op("HeaderShow", &AdHeader::HeaderShow).op("HeaderHide", &AdHeader::HeaderHide);
}

void AdFooter::describe(engine::TypeBuilder<AdFooter>& t) {
  t.op("FooterShow", &AdFooter::FooterShow).op("FooterHide", &AdFooter::FooterHide);
}

// ---- the interstitial on return -------------------------------------------------

void AdBG::describe(engine::TypeBuilder<AdBG>& t) {
  t.field("Load1", &AdBG::Load1);
  t.op("GdRequestInterstitial2", &AdBG::GdRequestInterstitial2);
  t.op("RequestInterstitial2", &AdBG::RequestInterstitial2);
  t.op("HandleOnAdClosed", &AdBG::HandleOnAdClosed);
  // Called by name 0.1 s after a return.
  t.op("insute", &AdBG::insute);
}

void AdBG::request(bool non_personalised) {
  auto ads = ad_context(engine());
  if (!ads) return;
  platform::AdLayer& layer = *ads->layer;
  // The ad a cover waits for never closes through us once destroyed: the cover goes with it.
  if (covered_for_ && covered_for_ == interstitial) lift_cover();
  if (interstitial) layer.interstitial_destroy(std::exchange(interstitial, 0));
  interstitial = layer.interstitial_create(ads->ids.return_interstitial);
  // The event may come after this component has gone with its scene: then it does nothing.
  engine::Ref<AdBG> self(this);
  layer.interstitial_on_closed(interstitial, [self] {
    if (auto* me = self.get()) me->HandleOnAdClosed();
  });
  layer.interstitial_load(interstitial, build_request(non_personalised));
}

void AdBG::request_by_consent() {
  auto npa = non_personalised_ads(engine());
  if (!npa) return;
  if (*npa) GdRequestInterstitial2();
  else RequestInterstitial2();
}

void AdBG::awake() {
  auto* flags = veskFlagManager::Instance(engine());
  if (!flags) return;
  flags->flags.set(Flag::MovieShowing, false);
  request_by_consent();
}

void AdBG::on_app_pause(bool paused) {
  if (paused) return;
  auto* flags = veskFlagManager::Instance(engine());
  if (!flags) return;
  auto* layer = engine().platform().ad_layer();
  bool loaded = layer && interstitial && layer->interstitial_is_loaded(interstitial);
  if (loaded && !flags->flags[Flag::MovieShowing]) {
    if (Load1) Load1->set_active(true);
    covered_for_ = interstitial;
    invoke("insute", 0.1f);
    return;
  }
  // Back from a video ad, or nothing loaded: no ad now, a fresh one for next time.
  flags->flags.set(Flag::MovieShowing, false);
  request_by_consent();
}

void AdBG::insute() {
  auto* layer = engine().platform().ad_layer();
  // Nothing to show: nothing will close, so nothing stays covered.
  if (!layer || !interstitial) {
    lift_cover();
    return;
  }
  layer->interstitial_show(interstitial);
}

void AdBG::lift_cover() {
  if (Load1) Load1->set_active(false);
  covered_for_ = 0;
}

void AdBG::HandleOnAdClosed() {
  lift_cover();
  auto* flags = veskFlagManager::Instance(engine());
  if (!flags) return;
  flags->flags.set(Flag::MovieShowing, false);
  request_by_consent();
}

void AdBG::on_destroy() {
  auto* layer = engine().platform().ad_layer();
  if (layer && interstitial) layer->interstitial_destroy(std::exchange(interstitial, 0));
}

// ---- the interstitial on the way to the title -----------------------------------

void AdEndScreen::describe(engine::TypeBuilder<AdEndScreen>& t) {
  t.op("AdTitle", &AdEndScreen::AdTitle);
  // Called by name 0.3 s after AdTitle.
  t.op("AdEND", &AdEndScreen::AdEND);
}

void AdEndScreen::request(bool non_personalised) {
  auto ads = ad_context(engine());
  if (!ads) return;
  platform::AdLayer& layer = *ads->layer;
  if (interstitial) layer.interstitial_destroy(std::exchange(interstitial, 0));
  interstitial = layer.interstitial_create(ads->ids.title_interstitial);
  layer.interstitial_load(interstitial, build_request(non_personalised));
}

void AdEndScreen::awake() {
  auto npa = non_personalised_ads(engine());
  if (!npa) return;
  if (*npa) GdRequestInterstitial();
  else RequestInterstitial();
}

void AdEndScreen::AdTitle() {
  // One switch only: a second tap while the veil falls starts nothing.
  if (leaving_) return;
  auto* fader = FadeManager::Instance(engine());
  if (!fader) return;
  leaving_ = true;
  auto* layer = engine().platform().ad_layer();
  if (layer && interstitial && layer->interstitial_is_loaded(interstitial)) {
    fader->LoadLevel("vesktitle", 0.3f);
    invoke("AdEND", 0.3f);
  } else {
    fader->LoadLevel("vesktitle", 2.0f);
  }
}

void AdEndScreen::AdEND() {
  auto* layer = engine().platform().ad_layer();
  if (layer && interstitial) layer->interstitial_show(interstitial);
}

void AdEndScreen::on_destroy() {
  // A shown interstitial stays up until closed; the layer keeps it that long.
  auto* layer = engine().platform().ad_layer();
  if (layer && interstitial) layer->interstitial_destroy(std::exchange(interstitial, 0));
}

// ---- the video ad -----------------------------------------------------------------

void AdMovie::describe(engine::TypeBuilder<AdMovie>& t) { t.op("MoviePlay", &AdMovie::MoviePlay); }

void AdMovie::awake() {
  if (auto ads = ad_context(engine())) ads->layer->video_start(ads->ids.video_media);
}

void AdMovie::MoviePlay() {
  auto ads = ad_context(engine());
  if (!ads || !ads->layer->video_can_show(ads->ids.video_zone)) return;
  auto npa = non_personalised_ads(engine());
  if (!npa || *npa) return;
  auto* flags = veskFlagManager::Instance(engine());
  if (!flags) return;
  // Set first, so that the return from the video shows no interstitial.
  flags->flags.set(Flag::MovieShowing, true);
  ads->layer->video_show(ads->ids.video_zone);
}

ENGINE_COMPONENT(AdHeader);
ENGINE_COMPONENT(AdFooter);
ENGINE_COMPONENT(AdBG);
ENGINE_COMPONENT(AdEndScreen);
ENGINE_COMPONENT(AdMovie);

}  // namespace game
