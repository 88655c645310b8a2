// The ending scene's controller: music by flag 149, the offline window, links, and one
// switch back to the title however often it is tapped.
#include <gtest/gtest.h>

#include "game/puzzles/move_end_vesk.h"
#include "game/state/flag_stores.h"
#include "tests/game/puzzles/puzzle_scenes.h"
#include "tests/support/test_game.h"

namespace puzzle_tests {
namespace {

using game::Flag;
using testing_support::FixtureContent;
using testing_support::TestGame;

// The addresses the ending's buttons open, under their keys of the "links" setting.
const nlohmann::json kLinks = {{"twitter", "https://example.org/follow"},
                               {"review", "https://example.org/review"},
                               {"games_app", "https://example.org/apps"}};

// scene() puts these objects under "Canvas", which is why the fields and the button name them as
// "Canvas/...". NetworkWindow starts inactive, so a test that sees it active knows the controller
// switched it on.
std::string ending_scene() {
  return scene({{{"name", "NetworkWindow"}, {"active", false}, {"size", {600, 300}}, {"image", nlohmann::json::object()}},
                {{"name", "EndBGM"},
                 {"components", {{{"type", "AudioSource"}, {"fields", {{"clip", "audio/music_ending1.ogg"}, {"loop", true}}}}}}},
                {{"name", "Ending"},
                 {"components",
                  {{{"type", "MoveEndVesk"}, {"fields", {{"NetworkWindow", "Canvas/NetworkWindow"}, {"EndBGM", "Canvas/EndBGM"}}}}}}},
                {{"name", "Title"},
                 {"size", {400, 120}},
                 {"image", nlohmann::json::object()},
                 {"button", {{{"object", "Canvas/Ending"}, {"op", "MoveEndVesk.OnTitle"}}}}}});
}

// Each test must call start() first, as game is empty until then. content is declared before game,
// so the game is destroyed before the files it was built on.
class Ending : public ::testing::Test {
 protected:
  // May be called again within a test: the files are written anew and emplace destroys the old
  // game before building the next. The settings have to be written before that point.
  void start(const nlohmann::json& settings, bool music_off = false, bool online = true) {
    content.scene("room", scene(nlohmann::json::array()));
    content.scene("ending", ending_scene());
    content.scene("vesktitle", scene(nlohmann::json::array()));
    content.settings(settings.dump());
    game.emplace(content.path());
    // Set before either scene loads, so the ending's first frame already sees the wanted
    // connection state.
    game->platform().set_reachable(online);
    // The flags come from the room, where the player switched the music off or not.
    game->load("room");
    game->frames(1);
    game::veskFlagManager::Instance(game->engine())->flags.set(Flag::BgmOff, music_off);
    game->load("ending");
  }
  bool flag(Flag f) { return game::veskFlagManager::Instance(game->engine())->flags[f]; }
  // Returns what was recorded on the channel since the last call, so calling it and ignoring the
  // result clears earlier entries.
  std::vector<std::string> taken(const std::string& channel) {
    std::vector<std::string> out;
    for (auto& v : game->platform().recorder().take_new(channel)) out.push_back(v.get<std::string>());
    return out;
  }

  FixtureContent content;
  std::optional<TestGame> game;
};

TEST_F(Ending, MusicFollowsTheFlagFromTheRoom) {
  for (bool off : {false, true}) {
    SCOPED_TRACE(off);
    start({{"links", kLinks}}, off);
    EXPECT_EQ(game->platform().music().playing, !off);
    // The clip is checked only when music should play; with the flag set, silence is all that
    // matters.
    if (!off) EXPECT_EQ(game->platform().music().clip, "audio/music_ending1.ogg");
  }
}

TEST_F(Ending, TheOfflineWindowAndFlagZeroFollowTheConnectionFrameByFrame) {
  start({{"links", kLinks}}, false, false);
  game->frames(1);
  EXPECT_TRUE(game->find("NetworkWindow")->active_self());
  EXPECT_TRUE(flag(Flag::Offline));
  // One frame after each change has to be enough, in both directions: the window opened above must
  // close here and open again below.
  game->platform().set_reachable(true);
  game->frames(1);
  EXPECT_FALSE(game->find("NetworkWindow")->active_self());
  EXPECT_FALSE(flag(Flag::Offline));
  game->platform().set_reachable(false);
  game->frames(1);
  EXPECT_TRUE(game->find("NetworkWindow")->active_self());
  EXPECT_TRUE(flag(Flag::Offline));
}

TEST_F(Ending, EachButtonOpensItsLinkAndNothingElseEverOpens) {
  struct Case {
    std::string op;
    std::string url;
  };
  start({{"links", kLinks}});
  for (const Case& c : {Case{"OnFollow", "https://example.org/follow"}, Case{"OnReview", "https://example.org/review"},
                        Case{"GamesApp", "https://example.org/apps"}}) {
    // The fixture scene has no buttons for these three operations, so they are called by name, in
    // the form a button's "op" has.
    ASSERT_TRUE(game->call("MoveEndVesk." + c.op));
    EXPECT_EQ(taken("urls"), std::vector<std::string>{c.url}) << c.op;
  }
  // Settings that were never checked (no start-up check ran here) still open no other kind of address.
  nlohmann::json bad = kLinks;
  // Two ways to have no usable address: "review" has a scheme other than http or https, and
  // "games_app" is missing altogether. Both must end in the same kind of message.
  bad["review"] = "javascript:alert(1)";
  bad.erase("games_app");
  start({{"links", bad}});
  // Drops the messages from start-up, so the count of two below covers just the two refused calls.
  game->log();
  ASSERT_TRUE(game->call("MoveEndVesk.OnReview"));
  ASSERT_TRUE(game->call("MoveEndVesk.GamesApp"));
  EXPECT_EQ(taken("urls"), std::vector<std::string>{});
  auto log = game->log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("no http or https address for \"review\""), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("no http or https address for \"games_app\""), std::string::npos) << log[1];
  // "twitter" was left intact in the bad settings: refusing two links must not stop the third.
  ASSERT_TRUE(game->call("MoveEndVesk.OnFollow"));
  EXPECT_EQ(taken("urls"), std::vector<std::string>{"https://example.org/follow"});
}

TEST_F(Ending, TwoQuickTapsOnTitleLoadTheTitleOnce) {
  start({{"links", kLinks}});
  game->frames(1);
  // Clears any switches recorded while start() loaded its scenes, leaving only what the taps
  // cause.
  taken("scenes");
  ASSERT_TRUE(game->tap("Title"));
  ASSERT_TRUE(game->tap("Title"));
  game->wait(1.0);
  // This tap comes a second into the switch, with the ending still showing: the fixture's
  // vesktitle has an empty canvas and so no "Title" to tap.
  ASSERT_TRUE(game->tap("Title"));
  // Waits long enough for a second switch to show up as another entry in the list.
  game->wait(8.0);
  EXPECT_EQ(taken("scenes"), std::vector<std::string>{"vesktitle"});
  EXPECT_EQ(game->engine().scene_name(), "vesktitle");
}

}  // namespace
}  // namespace puzzle_tests
