// The countries whose players are asked for consent to advertising, as the picker
// names them (exact, case-sensitive, with the leading space).
#pragma once

#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 32> kConsentCountries = {
    " Iceland", " Ireland", " United Kingdom of Great Britain", " Italy", " Estonia", " Austria",
    " Netherlands", " Cyprus", " Greece", " Croatia", " Sweden", " Spain", " Slovakia", " Slovenia",
    " Dominican Republic", " Denmark",
    " Germany", " Norway", " Hungary", " Finland", " France", " Bulgaria", " Belgium", " Poland",
    " Portugal", " Malta", " Latvia", " Lithuania", " Liechtenstein", " Romania", " Luxembourg",
    // A member state where the same law applies: its players are asked too.
    " Czech Republic",
};

// Whether `name` is one of the list, compared exactly.
constexpr bool asks_consent(std::string_view name) {
  for (std::string_view listed : kConsentCountries)
    if (listed == name) return true;
  return false;
}

}  // namespace game
