// The three links of the ending scene, from content/settings.json, and their check.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game::puzzles {

// {"ending_links": {"OnFollow": url, "OnReview": url, "GamesApp": url}}, keyed by the
// operation that opens each.
inline constexpr std::string_view kEndingLinksSetting = "ending_links";
inline constexpr std::string_view kEndingLinkOps[] = {"OnFollow", "OnReview", "GamesApp"};

// Empty when `url` is an http or https address with a host and no spaces or control
// characters, else what is wrong with it.
std::string check_web_link(const std::string& url);

// The link for operation `op`, or nullopt with `why` filled.
std::optional<std::string> ending_link(const nlohmann::json& settings, std::string_view op, std::string* why);

// The start-up check: a settings file without the key passes (its buttons open
// nothing); with it, exactly the three links, each a sound web link.
std::string check_ending_links(const nlohmann::json& settings);

}  // namespace game::puzzles
