// The "links" setting: checked at start, read at the moment a link opens.
#include "game/shell/links.h"

#include <algorithm>

#include "engine/ready_widgets.h"
#include "engine/settings_checks.h"

namespace game {

// Checks the "links" setting and opens the addresses it holds. check_links is handed to the
// settings checks and returns the first problem it meets, unknown keys before missing or malformed
// ones. link tests the same things again at each lookup and turns a failure into an empty
// optional, which open_link logs instead of opening a page.
std::string check_links(const nlohmann::json& settings) {
  if (!settings.is_object() || !settings.contains("links")) return "";
  const auto& links = settings["links"];
  if (!links.is_object()) return "expected an object of web addresses, found " + links.dump();
  for (auto it = links.begin(); it != links.end(); ++it)
    if (std::find(kLinkKeys.begin(), kLinkKeys.end(), it.key()) == kLinkKeys.end())
      return "unknown link \"" + it.key() + "\"";
  for (std::string_view key : kLinkKeys) {
    std::string k(key);
    if (!links.contains(k)) return k + ": missing";
    const auto& v = links[k];
    if (!v.is_string()) return k + ": expected a web address, found " + v.dump();
    if (!engine::is_web_address(v.get<std::string>()))
      return k + ": \"" + v.get<std::string>() + "\" is not an http or https address";
  }
  return "";
}

// The initialiser is what registers the check; the value is not read, hence maybe_unused.
[[maybe_unused]] static const bool kLinksChecked = engine::register_settings_check("links", check_links);

std::optional<std::string> link(const engine::Engine& engine, std::string_view key) {
  const auto& settings = engine.settings();
  std::string k(key);
  // contains must come before the index: on a const json, operator[] does not add a missing key,
  // and reading one is undefined behaviour.
  if (!settings.is_object() || !settings.contains("links") || !settings["links"].is_object()) return std::nullopt;
  const auto& links = settings["links"];
  if (!links.contains(k) || !links[k].is_string()) return std::nullopt;
  std::string address = links[k].get<std::string>();
  if (!engine::is_web_address(address)) return std::nullopt;
  return address;
}

void open_link(engine::Engine& engine, std::string_view key) {
  if (auto address = link(engine, key)) {
    engine.platform().open_url(*address);
    return;
  }
  engine.log_error("links: no http or https address for \"" + std::string(key) + "\" in settings.json; nothing opened");
}

}  // namespace game
