// The ending scene's three link buttons and the keys of the "links" setting they open.
#pragma once

#include <string>
#include <string_view>

namespace game::puzzles {

struct EndingLink {
  std::string_view op;   // the operation of MoveEndVesk
  std::string_view key;  // its address in the "links" setting
};

inline constexpr EndingLink kEndingLinks[] = {
    {"OnFollow", "twitter"},     // the maker's account page
    {"OnReview", "review"},      // this game's review page
    {"GamesApp", "games_app"},   // the maker's other games
};

// Empty when `url` is an http or https address with a plain host, else what is wrong.
std::string check_web_link(const std::string& url);

}  // namespace game::puzzles
