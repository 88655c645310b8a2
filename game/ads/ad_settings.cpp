// Ad identifiers: their form is checked at start, so a typo stops the game with a clear line.
#include "game/ads/ad_settings.h"

#include <cctype>
#include <set>

#include "engine/settings_checks.h"

namespace game {

namespace {

// Validates the "ads" settings and gives placements the identifiers together with the ad layer, or
// nothing if either is lacking. The check is registered during static initialisation for the run
// at start, and ad_ids repeats it on each call, so ad_context never hands out identifiers that
// fail it.
bool all_of(std::string_view s, bool (*ok)(char)) {
  for (char c : s)
    if (!ok(c)) return false;
  // Empty text fails, so "/12" and "ab/" are both rejected by unit_problem.
  return !s.empty();
}
// The cast matters: a negative char passed to isdigit or isalnum is undefined behaviour.
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool word(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_'; }

// An ad unit: "publisher/unit", the publisher letters, digits and dashes, the unit digits.
std::string unit_problem(std::string_view id) {
  auto slash = id.find('/');
  if (slash == std::string_view::npos || id.find('/', slash + 1) != std::string_view::npos)
    return "expected one \"/\" between the publisher and the unit";
  if (!all_of(id.substr(0, slash), word)) return "the publisher part must be letters, digits, - or _";
  if (!all_of(id.substr(slash + 1), digit)) return "the unit part must be digits";
  return "";
}

// A video-ad media or zone id: 33 letters, digits, - or _.
std::string video_problem(std::string_view id) {
  if (id.size() != 33 || !all_of(id, word)) return "expected 33 letters, digits, - or _";
  return "";
}

const bool kChecked = engine::register_settings_check("ads", check_ad_settings);

}  // namespace

std::string check_ad_settings(const nlohmann::json& settings) {
  auto it = settings.find("ads");
  if (it == settings.end()) return "";
  if (!it->is_object()) return "expected an object of the six ad identifiers";
  std::set<std::string> units;
  for (size_t i = 0; i < kAdKeys.size(); ++i) {
    std::string key(kAdKeys[i]);
    if (!it->contains(key) || !(*it)[key].is_string()) return "\"" + key + "\" must be a string";
    std::string id = (*it)[key].get<std::string>();
    // Relies on the order of kAdKeys: indexes 0 to 3 are ad units, 4 and 5 video ids, which may be
    // equal.
    bool unit = i < 4;
    std::string why = unit ? unit_problem(id) : video_problem(id);
    if (!why.empty()) return "\"" + key + "\" (" + id + "): " + why;
    if (unit && !units.insert(id).second) return "\"" + key + "\": the four ad units must differ";
  }
  // All six keys are present by now, so this pass catches extra ones.
  for (const auto& [key, value] : it->items()) {
    (void)value;
    bool known = false;
    for (auto k : kAdKeys) known = known || k == key;
    if (!known) return "unknown key \"" + key + "\"";
  }
  return "";
}

std::optional<AdIds> ad_ids(const nlohmann::json& settings) {
  // An absent "ads" passes the check, so it needs its own test before the lookup below.
  if (!settings.contains("ads") || !check_ad_settings(settings).empty()) return std::nullopt;
  const auto& a = settings["ads"];
  auto get = [&](size_t i) { return a[std::string(kAdKeys[i])].get<std::string>(); };
  // Filled by position: kAdKeys and the members of AdIds must keep the same order, since a swap of
  // two strings would still compile.
  return AdIds{get(0), get(1), get(2), get(3), get(4), get(5)};
}

std::optional<AdContext> ad_context(engine::Engine& engine) {
  platform::AdLayer* layer = engine.platform().ad_layer();
  if (!layer) return std::nullopt;
  auto ids = ad_ids(engine.settings());
  if (!ids) return std::nullopt;
  return AdContext{layer, *ids};
}

platform::AdRequest build_request(bool non_personalised) {
  platform::AdRequestBuilder builder;
  if (non_personalised) builder.add_extra("npa", "1");
  return builder.build();
}

}  // namespace game
