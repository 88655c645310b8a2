// House ads: strips and cards drawn over the game, closed by the player.
#include "platform/ads/house_ad_layer.h"

#include <algorithm>

namespace platform {

namespace {

constexpr Color kStrip{0.10f, 0.12f, 0.20f, 1};
constexpr Color kBadge{1.00f, 0.80f, 0.10f, 1};
constexpr Color kInk{1, 1, 1, 1};
constexpr Color kDim{0, 0, 0, 0.85f};
constexpr Color kCard{0.16f, 0.20f, 0.32f, 1};
constexpr Color kClose{0.85f, 0.20f, 0.20f, 1};
constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;
// The narrowest side bar worth a banner, in density-independent pixels.
constexpr float kMinSideBarBanner = 320;

DrawItem rect(Rect r, Color c) {
  DrawItem d;
  d.kind = DrawKind::Rect;
  d.dst = r;
  d.screen_space = true;
  d.tint = c;
  return d;
}

DrawItem text(Rect r, const std::string& s, float size, Color c, HAlign h = HAlign::Center) {
  DrawItem d;
  d.kind = DrawKind::Text;
  d.dst = r;
  d.screen_space = true;
  d.tint = c;
  d.text = s;
  d.font_size = size;
  d.halign = h;
  d.valign = VAlign::Middle;
  return d;
}

RecordingAdOptions recording_options(const HouseAdOptions& o) {
  RecordingAdOptions r;
  r.load_frames = o.load_frames;
  r.close_frames = 0;  // the player closes every card
  r.fill = true;
  return r;
}

Rect safe_area(const ScreenInfo& s) {
  if (s.safe_area.w > 0 && s.safe_area.h > 0) return {s.safe_area.x, s.safe_area.y, s.safe_area.w, s.safe_area.h};
  return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

}  // namespace

HouseAdLayer::HouseAdLayer(Recorder* recorder, std::function<float()> scale,
                           std::function<void(const std::string&)> open_url, HouseAdOptions options)
    : RecordingAdLayer(recorder, std::move(scale), recording_options(options)),
      open_url_(std::move(open_url)),
      house_(std::move(options)) {
  if (house_.promos.empty()) house_.promos.push_back({house_.made_up_promo.text, "", {}});
}

const HousePromo& HouseAdLayer::promo_for(AdHandle handle) const {
  return house_.promos[static_cast<size_t>(std::max(handle, 0)) % house_.promos.size()];
}

HouseAdOptions house_ads_in(HouseAdOptions options, const std::string& language) {
  auto in = [&](std::string& text, const std::map<std::string, std::string>& texts) {
    if (auto it = texts.find(language); it != texts.end() && !it->second.empty()) text = it->second;
  };
  for (auto& p : options.promos) in(p.title, p.titles);
  for (HouseAdWord* w : {&options.badge, &options.video_badge, &options.made_up_promo}) in(w->text, w->texts);
  return options;
}

Rect HouseAdLayer::banner_rect(AdHandle banner, const ScreenInfo& screen) const {
  if (!banner_visible(banner)) return {};
  const Ad& ad = ads().at(banner);
  Rect safe = safe_area(screen);
  float scale = screen.dpi_scale > 0 ? screen.dpi_scale : 1.0f;
  float w = std::min(static_cast<float>(ad.size.width) * scale, safe.w);
  float h = std::min(static_cast<float>(ad.size.height) * scale, safe.h / 4);
  bool top = ad.position == AdPosition::Top;
  // The canvas as the window fits it. The scenes keep a band at the top and bottom of the
  // canvas free for banners, but a banner as wide as a landscape window would reach far
  // into the canvas: bars that can hold it come first.
  float fit = std::min(safe.w / kCanvasWidth, safe.h / kCanvasHeight);
  Rect canvas{safe.x + (safe.w - kCanvasWidth * fit) / 2, safe.y + (safe.h - kCanvasHeight * fit) / 2,
              kCanvasWidth * fit, kCanvasHeight * fit};
  float bar_h = canvas.y - safe.y, bar_w = canvas.x - safe.x;
  if (bar_h >= h) {
    // Bars above and below the canvas hold the banners whole.
    w = std::min(w, safe.w);
    return {safe.x + (safe.w - w) / 2, top ? safe.y : canvas.y + canvas.h, w, h};
  }
  if (bar_w >= std::min(w, kMinSideBarBanner * scale)) {
    // A wide window: the top banner at the top of the left bar, the bottom one at the
    // bottom of the right bar, each within its bar.
    w = std::min(w, bar_w);
    float x = top ? safe.x + (bar_w - w) / 2 : canvas.x + canvas.w + (bar_w - w) / 2;
    return {x, top ? safe.y : safe.y + safe.h - h, w, h};
  }
  // Otherwise over the band at the top or bottom of the canvas (and the narrow bars
  // beside it), at the edge of the safe area.
  return {safe.x + (safe.w - w) / 2, top ? safe.y : safe.y + safe.h - h, w, h};
}

Rect HouseAdLayer::close_button_rect(const ScreenInfo& screen) const {
  if (!showing_interstitial() && !video_showing()) return {};
  Rect safe = safe_area(screen);
  float side = std::max(safe.w / 8, 48.0f);
  return {safe.x + safe.w - side - side / 4, safe.y + side / 4, side, side};
}

int HouseAdLayer::video_countdown_left() const {
  return video_showing() ? std::max(house_.video_countdown_frames - shown_polls(), 0) : 0;
}

void HouseAdLayer::present(DrawList& list, const ScreenInfo& screen) const {
  for (const auto& [handle, ad] : ads()) {
    Rect r = banner_rect(handle, screen);
    if (r.empty()) continue;
    list.items.push_back(rect(r, kStrip));
    Rect badge{r.x + r.h * 0.15f, r.y + r.h * 0.2f, r.h * 0.9f, r.h * 0.6f};
    list.items.push_back(rect(badge, kBadge));
    list.items.push_back(text(badge, house_.badge.text, badge.h * 0.6f, kStrip));
    Rect words{badge.x + badge.w + r.h * 0.2f, r.y, r.w - badge.w - r.h * 0.6f, r.h};
    list.items.push_back(text(words, promo_for(handle).title, r.h * 0.35f, kInk, HAlign::Left));
  }

  bool video = video_showing();
  if (!showing_interstitial() && !video) return;
  Rect full{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  Rect safe = safe_area(screen);
  list.items.push_back(rect(full, kDim));
  Rect card{safe.x + safe.w * 0.08f, safe.y + safe.h * 0.2f, safe.w * 0.84f, safe.h * 0.6f};
  list.items.push_back(rect(card, kCard));
  float line = card.w / 14;
  list.items.push_back(text({card.x, card.y + line, card.w, line * 1.5f}, video ? house_.video_badge.text : house_.badge.text, line, kBadge));
  const HousePromo& promo = promo_for(video ? 0 : showing_interstitial());
  list.items.push_back(text({card.x, card.y + card.h / 2 - line, card.w, line * 2}, promo.title, line * 0.8f, kInk));

  Rect close = close_button_rect(screen);
  int left = video_countdown_left();
  if (left > 0) {
    list.items.push_back(text(close, std::to_string((left + 59) / 60), close.h * 0.5f, kInk));
  } else {
    list.items.push_back(rect(close, kClose));
    list.items.push_back(text(close, "X", close.h * 0.6f, kInk));
  }
}

bool HouseAdLayer::tap(float x, float y, const ScreenInfo& screen) {
  if (showing_interstitial() || video_showing()) {
    if (video_countdown_left() == 0 && close_button_rect(screen).contains(x, y)) close_showing();
    return true;
  }
  for (const auto& [handle, ad] : ads()) {
    if (!banner_rect(handle, screen).contains(x, y)) continue;
    const HousePromo& promo = promo_for(handle);
    if (!promo.url.empty() && open_url_) open_url_(promo.url);
    return true;
  }
  return false;
}

}  // namespace platform
