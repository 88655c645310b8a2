// The room scene's windows: story, how to play, menu, social links, hints, back to
// title; the save button, the outside links and the no-internet notice.
#pragma once

#include <optional>
#include <string_view>

#include "engine/engine.h"
#include "game/state/flags.h"

namespace game {

enum class Panel : unsigned char { Story, Howto, Menu, SNS, Hint, TitleBack };

// One window operation: where it moves which window, how fast, and what it does first.
struct WindowMove {
  std::string_view op;
  Panel panel;
  float x;        // target local position (x, 0, 0)
  float seconds;  // tween duration; 0 places the window at once
  std::optional<Flag> flag;  // set first, before the sound
  bool hides_seikou;  // the save notice goes, after the sound
};

// Every window operation, as the windows open and close. Each plays sound effect 8.
inline constexpr WindowMove kWindowMoves[] = {
    {"OpenHowtoplay", Panel::Howto, 0, 0.8f, std::nullopt, false},
    {"CloseHowtoplay", Panel::Howto, -3000, 0.8f, Flag::HowtoClosed, false},
    {"CloseStory", Panel::Story, -7500, 0, Flag::StoryClosed, false},
    {"MenuOpen", Panel::Menu, 0, 0.8f, std::nullopt, false},
    {"MenuClose", Panel::Menu, 3000, 0.8f, std::nullopt, true},
    {"SNSOpen", Panel::SNS, 0, 0.8f, std::nullopt, false},
    {"SNSClose", Panel::SNS, -6500, 0.8f, std::nullopt, true},
    {"HintOpen", Panel::Hint, 0, 0.8f, std::nullopt, false},
    {"HintClose", Panel::Hint, -9000, 0.8f, std::nullopt, false},
    {"TitleBackOpen", Panel::TitleBack, 0, 0, std::nullopt, false},
    {"TitleBackClose", Panel::TitleBack, 6500, 0, std::nullopt, false},
};
inline constexpr int kWindowSound = 8;

// Outside links: each opens one page (a key of the "links" setting) and does nothing else.
struct LinkOp {
  std::string_view op;
  std::string_view key;
};
inline constexpr LinkOp kWindowLinks[] = {
    {"OnBBSgoto", "bbs"},           {"FollowTwitter", "twitter"}, {"FollowFacebook", "facebook"},
    {"FollowYouTube", "youtube"},   {"GamesApp", "games_app"},    {"HintYoutube", "hint_video"},
};

class MovesWindowVesk : public engine::Component {
 public:
  engine::Object* storywindow = nullptr;
  engine::Object* seikou = nullptr;
  engine::Object* Howto = nullptr;
  engine::Object* Menuwindow = nullptr;
  engine::Object* NetworkWindow = nullptr;
  engine::Object* SNSwindow = nullptr;
  engine::Object* HINTwindow = nullptr;
  engine::Object* TITLEBACKWINDOW = nullptr;

  // Writes every progress flag, then sound effect 0 and the save notice.
  void Save();
  // Runs one row of kWindowMoves.
  void move(const WindowMove& row);

  void awake() override;
  void update() override;
  static void describe(engine::TypeBuilder<MovesWindowVesk>& t);

 private:
  engine::Object* panel(Panel p) const;
};

}  // namespace game
