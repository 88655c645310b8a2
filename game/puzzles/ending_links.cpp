// The ending scene's links from the settings.
#include "game/puzzles/ending_links.h"

#include "engine/settings_checks.h"

namespace game::puzzles {

std::string check_web_link(const std::string& url) {
  std::string rest;
  if (url.rfind("https://", 0) == 0) rest = url.substr(8);
  else if (url.rfind("http://", 0) == 0) rest = url.substr(7);
  else return "\"" + url + "\" is not an http or https address";
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "\"" + url + "\" holds a space or a control character";
  auto host_end = rest.find_first_of("/?#");
  std::string host = rest.substr(0, host_end);
  if (host.empty() || host.find('@') != std::string::npos || host.front() == '.' || host.front() == ':')
    return "\"" + url + "\" has no plain host name";
  return "";
}

std::optional<std::string> ending_link(const nlohmann::json& settings, std::string_view op, std::string* why) {
  auto links = settings.is_object() ? settings.find(kEndingLinksSetting) : settings.end();
  if (!settings.is_object() || links == settings.end()) {
    *why = std::string(op) + ": no link (the settings have no \"ending_links\")";
    return std::nullopt;
  }
  if (!links->is_object()) {
    *why = "expected an object of links, found " + links->dump();
    return std::nullopt;
  }
  auto entry = links->find(std::string(op));
  if (entry == links->end()) {
    *why = std::string(op) + ": no link";
    return std::nullopt;
  }
  if (!entry->is_string()) {
    *why = std::string(op) + ": expected a web link, found " + entry->dump();
    return std::nullopt;
  }
  std::string url = entry->get<std::string>();
  if (std::string bad = check_web_link(url); !bad.empty()) {
    *why = std::string(op) + ": " + bad;
    return std::nullopt;
  }
  return url;
}

std::string check_ending_links(const nlohmann::json& settings) {
  if (!settings.is_object() || !settings.contains(kEndingLinksSetting)) return "";
  const auto& links = settings[std::string(kEndingLinksSetting)];
  if (!links.is_object()) return "expected an object of links, found " + links.dump();
  for (std::string_view op : kEndingLinkOps) {
    std::string why;
    if (!ending_link(settings, op, &why)) return why;
  }
  for (auto it = links.begin(); it != links.end(); ++it) {
    bool known = false;
    for (std::string_view op : kEndingLinkOps) known = known || op == it.key();
    if (!known) return it.key() + ": no such link (the links are OnFollow, OnReview and GamesApp)";
  }
  return "";
}

static const bool kEndingLinksChecked =
    engine::register_settings_check(std::string(kEndingLinksSetting), check_ending_links);

}  // namespace game::puzzles
