// The house ads' titles and the link keys they open.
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

}  // namespace

std::vector<platform::HousePromo> house_promos(const nlohmann::json& settings, const nlohmann::json& texts) {
  std::vector<platform::HousePromo> out;
  if (!settings.is_object() || !settings.contains("links") || !settings["links"].is_object()) return out;
  const auto& links = settings["links"];
  for (const auto& p : kPromoLinks) {
    auto it = links.find(p.key);
    if (it == links.end() || !it->is_string() || !engine::is_web_address(it->get<std::string>())) continue;
    platform::HousePromo promo{p.title, it->get<std::string>(), {}};
    if (texts.is_object())
      if (auto entry = texts.find(p.text); entry != texts.end() && entry->is_object())
        for (const auto& [language, text] : entry->items())
          if (text.is_string()) (language == "en" ? promo.title : promo.titles[language]) = text.get<std::string>();
    out.push_back(std::move(promo));
  }
  return out;
}

}  // namespace game
