// The six ad identifiers, kept under "ads" in content/settings.json.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "platform/ads/ad_layer.h"

namespace game {

struct AdIds {
  std::string return_interstitial;  // shown when the app comes back from the background
  std::string title_interstitial;   // shown when an ending leaves for the title
  std::string bottom_banner;
  std::string top_banner;
  std::string video_media;
  std::string video_zone;
};

// The keys of the "ads" object, in the order of AdIds.
inline constexpr std::array<std::string_view, 6> kAdKeys = {
    "return_interstitial", "title_interstitial", "bottom_banner", "top_banner", "video_media", "video_zone"};

// What is wrong with the "ads" setting, or empty. Absent altogether is allowed (test
// content): then no placement asks for an ad.
std::string check_ad_settings(const nlohmann::json& settings);

// The identifiers, when the settings hold sound ones.
std::optional<AdIds> ad_ids(const nlohmann::json& settings);

// The ad layer and identifiers a placement needs, or nullopt when this run has no ads.
struct AdContext {
  platform::AdLayer* layer;
  AdIds ids;
};
std::optional<AdContext> ad_context(engine::Engine& engine);

// A request as every placement builds it: non-personalised ("npa" = "1") when asked.
platform::AdRequest build_request(bool non_personalised);

}  // namespace game
