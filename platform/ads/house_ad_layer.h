// House ads for builds without an ad network: the placements show the game's own pages.
// Banners are marked strips inside the safe area; interstitials and the video ad are
// full-screen cards with a close button (the video's after a short countdown). The
// platform draws them over the frame with `present` and offers them taps first.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ads/recording_ad_layer.h"
#include "platform/draw_list.h"
#include "platform/platform.h"

namespace platform {

struct HousePromo {
  std::string title;  // "More rooms from the maker"
  std::string url;    // opened when the promo is tapped; empty: not a link
  // The title in other languages, by the game's language names ("ja", "ko", "zh-Hant").
  std::map<std::string, std::string> titles;
};

// A word the layer draws itself, in English and in other languages by the game's
// language names.
struct HouseAdWord {
  std::string text;
  std::map<std::string, std::string> texts;
};

struct HouseAdOptions {
  std::vector<HousePromo> promos;  // shown in turn; at least one is made up when empty
  int load_frames = 6;
  int video_countdown_frames = 300;  // the video card's close button appears after this
  HouseAdWord badge{"AD", {}};              // on every banner and card
  HouseAdWord video_badge{"VIDEO AD", {}};  // heads the video card instead
  HouseAdWord made_up_promo{"More escape rooms from the maker", {}};  // the promo when there is none
};

// The options with the promos' titles and the layer's own words in `language` where they
// have a form there.
HouseAdOptions house_ads_in(HouseAdOptions options, const std::string& language);

class HouseAdLayer : public RecordingAdLayer {
 public:
  HouseAdLayer(Recorder* recorder, std::function<float()> scale, std::function<void(const std::string&)> open_url,
               HouseAdOptions options = {});

  // Adds the visible ads to the frame, in screen pixels, on top of everything.
  void present(DrawList& list, const ScreenInfo& screen) const;
  // A tap in screen pixels; true when an ad took it (a full-screen card takes every tap).
  bool tap(float x, float y, const ScreenInfo& screen);

  // Where things are, in screen pixels (empty rectangles when not shown).
  Rect banner_rect(AdHandle banner, const ScreenInfo& screen) const;
  Rect close_button_rect(const ScreenInfo& screen) const;
  // Seconds-as-frames left before the video card may be closed; 0 when it may.
  int video_countdown_left() const;

 private:
  const HousePromo& promo_for(AdHandle handle) const;
  std::function<void(const std::string&)> open_url_;
  HouseAdOptions house_;
};

}  // namespace platform
