// The pages the house ads show where no ad network serves: the game's own, by title,
// for those of them the settings link, and the words on the ads themselves.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/house_ad_layer.h"

namespace game {

// In this order: the maker's other games, the earlier room, the hint video; those whose
// "links" entry holds a web address. Titles in every language come from `texts` (the
// content's texts.json), the English ones standing when it lacks them.
std::vector<platform::HousePromo> house_promos(const nlohmann::json& settings,
                                               const nlohmann::json& texts = nlohmann::json::object());
// The house ads as the game shows them: those promos, and the badges the layer draws (its
// "AD" and "VIDEO AD") in every language of `texts`.
platform::HouseAdOptions house_ads(const nlohmann::json& settings, const nlohmann::json& texts);

}  // namespace game
