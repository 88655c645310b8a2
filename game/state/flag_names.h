// The name of every flag of game::Flag and game::Consent, for tools and the console to show
// and read: the item families by their pattern, the others from tables kept beside the enums.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/state/flags.h"

namespace game {

inline constexpr std::array<std::pair<Flag, std::string_view>, 35> kFlagNames = {{
    {Flag::Offline, "Offline"},
    {Flag::PickedItem1, "PickedItem1"},       {Flag::PickedItem1B, "PickedItem1B"},
    {Flag::PickedItem2, "PickedItem2"},       {Flag::PickedItem3, "PickedItem3"},
    {Flag::PickedItem4, "PickedItem4"},       {Flag::PickedItem5, "PickedItem5"},
    {Flag::PickedItem5B, "PickedItem5B"},     {Flag::PickedItem6, "PickedItem6"},
    {Flag::PickedItem7, "PickedItem7"},       {Flag::PickedItem8, "PickedItem8"},
    {Flag::PickedItem9, "PickedItem9"},       {Flag::PickedItem9B, "PickedItem9B"},
    {Flag::PickedItem10, "PickedItem10"},
    {Flag::Item8Ready, "Item8Ready"},         {Flag::Item6UsedOnItem9, "Item6UsedOnItem9"},
    {Flag::Item5InItem10, "Item5InItem10"},   {Flag::Item4Use1Done, "Item4Use1Done"},
    {Flag::Item1Use1Done, "Item1Use1Done"},   {Flag::Item2Use1Done, "Item2Use1Done"},
    {Flag::Idou09Done, "Idou09Done"},         {Flag::Item9Use1Done, "Item9Use1Done"},
    {Flag::Item1Use2Done, "Item1Use2Done"},   {Flag::Anime1Done, "Anime1Done"},
    {Flag::Box5Solved, "Box5Solved"},         {Flag::Anime2Done, "Anime2Done"},
    {Flag::Item9Use2Done, "Item9Use2Done"},   {Flag::Item8Use1Done, "Item8Use1Done"},
    {Flag::Item1Use4Done, "Item1Use4Done"},   {Flag::Item5Use2Done, "Item5Use2Done"},
    {Flag::Item7Use1Done, "Item7Use1Done"},
    {Flag::StoryClosed, "StoryClosed"},       {Flag::HowtoClosed, "HowtoClosed"},
    {Flag::BgmOff, "BgmOff"},                 {Flag::MovieShowing, "MovieShowing"},
}};

// The three families of item n: held, selected, used up.
inline constexpr std::array<std::pair<std::string_view, Flag (*)(int)>, 3> kItemFamilies = {{
    {"HaveItem", have_item}, {"SelectItem", select_item}, {"UsedItem", used_item}}};

inline constexpr std::array<std::pair<Consent, std::string_view>, 2> kConsentNames = {{
    {Consent::ConsentDone, "ConsentDone"}, {Consent::NonPersonalAds, "NonPersonalAds"}}};

// The name a table gives the flag of index i; empty when it gives none.
template <class Table>
std::string name_in(const Table& table, std::size_t i) {
  for (const auto& [flag, name] : table)
    if (static_cast<std::size_t>(flag) == i) return std::string(name);
  return "";
}

// "Idou09Done", "SelectItem3"; empty for an index no flag has.
inline std::string flag_name(std::size_t i) {
  for (const auto& [family, flag] : kItemFamilies)
    for (int n = 1; n <= 10; ++n)
      if (static_cast<std::size_t>(flag(n)) == i) return std::string(family) + std::to_string(n);
  return name_in(kFlagNames, i);
}

// "NonPersonalAds"; empty for an index no consent flag has.
inline std::string consent_name(std::size_t i) { return name_in(kConsentNames, i); }

// The flag of a name, as flag_name gives it.
inline std::optional<Flag> flag_named(std::string_view name) {
  for (std::size_t i = 0; i < kProgressFlagCount; ++i)
    if (!name.empty() && flag_name(i) == name) return static_cast<Flag>(i);
  return std::nullopt;
}

// The consent flag of a name, as consent_name gives it.
inline std::optional<Consent> consent_named(std::string_view name) {
  for (const auto& [flag, n] : kConsentNames)
    if (n == name) return flag;
  return std::nullopt;
}

}  // namespace game
