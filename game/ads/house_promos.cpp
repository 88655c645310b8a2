// The house ads' titles and the link keys they open.
#include "game/ads/house_promos.h"

#include "engine/ready_widgets.h"

namespace game {

namespace {

struct PromoLink {
  const char* key;
  const char* title;
};
constexpr PromoLink kPromoLinks[] = {
    {"games_app", "More rooms from the maker"},
    {"store_page", "Play our earlier escape room"},
    {"hint_video", "Stuck? See the hint video"},
};

}  // namespace

std::vector<platform::HousePromo> house_promos(const nlohmann::json& settings) {
  std::vector<platform::HousePromo> out;
  if (!settings.is_object() || !settings.contains("links") || !settings["links"].is_object()) return out;
  const auto& links = settings["links"];
  for (const auto& p : kPromoLinks) {
    auto it = links.find(p.key);
    if (it != links.end() && it->is_string() && engine::is_web_address(it->get<std::string>()))
      out.push_back({p.title, it->get<std::string>()});
  }
  return out;
}

}  // namespace game
