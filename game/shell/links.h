// Outside web pages the game opens, kept under "links" in content/settings.json.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace game {

// Every key of the "links" object; each must hold an http or https address.
inline constexpr std::array<std::string_view, 10> kLinkKeys = {
    "privacy_policy_ja",  // privacy policy, Japanese page
    "privacy_policy_en",  // privacy policy, English page
    "bbs",                // the players' forum thread about this game
    "twitter",            // the maker's account page (mobile site)
    "facebook",           // the maker's page (mobile site)
    "youtube",            // the maker's channel, asking the viewer to subscribe
    "games_app",          // the maker's developer page on the app store
    "hint_video",         // the hint video of this game
    "store_page",         // store page of an earlier game, sent with shared screenshots
    "review",             // this game's review page in the store, offered at the endings
};

// What is wrong with the "links" setting, or empty. Absent altogether is allowed
// (test content); then no link opens.
std::string check_links(const nlohmann::json& settings);

// The address under `key`, when the settings hold a sound one.
std::optional<std::string> link(const engine::Engine& engine, std::string_view key);
// Opens the address under `key` in the system browser; logs and opens nothing when
// there is no sound one.
void open_link(engine::Engine& engine, std::string_view key);

}  // namespace game
