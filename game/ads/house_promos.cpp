// The house ads' titles, the link keys they open, and the words the ad layer draws.
#include "game/ads/house_promos.h"

#include "engine/ready_widgets.h"

namespace game {

namespace {

struct PromoLink {
  const char* key;
  const char* text;   // its entry in texts.json
  const char* title;  // in English, should texts.json lack it
};
constexpr PromoLink kPromoLinks[] = {
    {"games_app", "promo_games", "More rooms from the maker"},
    {"store_page", "promo_store", "Play our earlier escape room"},
    {"hint_video", "promo_hint", "Stuck? See the hint video"},
};

// The entry `key` of texts.json in every language it has, `english` standing where it
// lacks English.
platform::HouseAdWord word(const nlohmann::json& texts, const char* key, std::string english) {
  platform::HouseAdWord out{std::move(english), {}};
  if (texts.is_object())
    if (auto entry = texts.find(key); entry != texts.end() && entry->is_object())
      for (const auto& [language, text] : entry->items())
        if (text.is_string()) (language == "en" ? out.text : out.texts[language]) = text.get<std::string>();
  return out;
}

}  // namespace

std::vector<platform::HousePromo> house_promos(const nlohmann::json& settings, const nlohmann::json& texts) {
  std::vector<platform::HousePromo> out;
  if (!settings.is_object() || !settings.contains("links") || !settings["links"].is_object()) return out;
  const auto& links = settings["links"];
  for (const auto& p : kPromoLinks) {
    auto it = links.find(p.key);
    if (it == links.end() || !it->is_string() || !engine::is_web_address(it->get<std::string>())) continue;
    platform::HouseAdWord title = word(texts, p.text, p.title);
    out.push_back({title.text, it->get<std::string>(), title.texts});
  }
  return out;
}

platform::HouseAdOptions house_ads(const nlohmann::json& settings, const nlohmann::json& texts) {
  platform::HouseAdOptions out;
  out.promos = house_promos(settings, texts);
  out.badge = word(texts, "ad_badge", out.badge.text);
  out.video_badge = word(texts, "video_ad_badge", out.video_badge.text);
  out.made_up_promo = word(texts, "promo_games", out.made_up_promo.text);
  return out;
}

}  // namespace game
