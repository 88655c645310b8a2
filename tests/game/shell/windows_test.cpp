// The room scene's windows: every operation's place, duration, sound and flag; the
// windows opened at creation; saving; the outside links; the no-internet notice.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/settings_checks.h"
#include "game/shell/links.h"
#include "game/state/persistence.h"
#include "tests/game/shell/shell_fixture.h"

namespace shell_tests {
namespace {

// Every window starts closed, as the scene places it.
constexpr const char* kRoom = R"({"name": "Canvas", "children": [
  {"name": "storywindow", "size": [100, 100], "pos": [-7500, 0]},
  {"name": "Howto", "size": [100, 100], "pos": [-3000, 0]},
  {"name": "Menuwindow", "size": [100, 100], "pos": [3000, 0], "children": [{"name": "seikou", "size": [10, 10]}]},
  {"name": "NetworkWindow", "size": [100, 100]},
  {"name": "SNSwindow", "size": [100, 100], "pos": [-6500, 0]},
  {"name": "HINTwindow", "size": [100, 100], "pos": [-9000, 0]},
  {"name": "TITLEBACKWINDOW", "size": [100, 100], "pos": [6500, 0]},
  {"name": "Windows", "components": [{"type": "MovesWindowVesk", "fields": {
    "storywindow": "Canvas/storywindow", "seikou": "Canvas/Menuwindow/seikou", "Howto": "Canvas/Howto",
    "Menuwindow": "Canvas/Menuwindow", "NetworkWindow": "Canvas/NetworkWindow", "SNSwindow": "Canvas/SNSwindow",
    "HINTwindow": "Canvas/HINTwindow", "TITLEBACKWINDOW": "Canvas/TITLEBACKWINDOW"}}]}]})";

// Each test calls start() itself, because the flags it passes must be in the store before the
// room's creation step reads them.
class Windows : public ::testing::Test {
 protected:
  // Loads the room with flags 147 and 148 set (both greeting windows already closed)
  // unless told otherwise.
  void start(std::set<int> flags_before = {147, 148}) {
    // The content is written in full before the game is built on its folder.
    content.settings(links_settings());
    content.scene("veskroom1", scene(kRoom));
    content.scene("empty", scene(""));
    game.emplace(content.path());
    // An empty scene comes first so that there is a running game to put flags into. They must be
    // set before the room loads, since its creation step decides from them which greeting windows
    // open; set afterwards, they would come too late for that.
    game->load("empty");
    put_flags(*game, flags_before);
    game->load("veskroom1");
  }
  // Declared before the game, so it is destroyed after it and the content folder outlives the game
  // that uses it.
  FixtureContent content;
  // Optional because the game can be built only after start() has written the content.
  std::optional<TestGame> game;
};

// One row of the table: an operation, where its window starts and ends, and what else it must
// change.
struct MoveCase {
  // Method name without its component; it also names the generated test, so it has to be unique
  // and free of punctuation.
  const char* op;
  const char* window;
  float from, to;    // x before and after
  int frames;        // frames the move takes (0: placed within the call)
  int flag;          // set by the operation, or -1
  // Whether the notice, which the test shows beforehand, must be gone after the call.
  bool hides_seikou;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one Windows already has.
class WindowMoves : public Windows, public ::testing::WithParamInterface<MoveCase> {};

// Everything except the movement is checked right after the call, before another frame is run. The
// movement is then followed to its last frame.
TEST_P(WindowMoves, FlagThenSoundThenNoticeThenTween) {
  const auto& c = GetParam();
  start();
  // The scene places windows closed, so the closing rows need theirs moved to the open place
  // first: CloseHowtoplay starts at 0 and ends at -3000.
  game->find(c.window)->local_position = {c.from, 0, 0};
  // Shown first, so that hiding it and leaving it alone give different results.
  game->find("seikou")->set_active(true);
  // Reading the list empties it, so the check below sees only the sounds of the operation itself.
  game->sounds();
  auto before = set_flags(*game);
  ASSERT_TRUE(game->call(std::string("MovesWindowVesk.") + c.op));
  EXPECT_EQ(game->sounds(), std::vector<int>{8});
  // The whole set is compared, so a change to an unrelated flag fails the test as well.
  auto expected = before;
  if (c.flag >= 0) expected.insert(c.flag);
  EXPECT_EQ(set_flags(*game), expected);
  EXPECT_EQ(game->find("seikou")->active_self(), !c.hides_seikou);
  // A window that is placed at once must already be there, without a frame being run.
  if (c.frames == 0) {
    EXPECT_EQ(pos(*game, c.window), (engine::Vec3{c.to, 0, 0}));
    return;
  }
  EXPECT_EQ(pos(*game, c.window).x, c.from) << "a tween moves from the next frame on";
  // For a row of 48 frames, the window must still be off its target after 47 and exactly on it
  // after one more. This pins the duration from both sides.
  game->frames(c.frames - 1);
  EXPECT_NE(pos(*game, c.window).x, c.to) << "still on its way one frame before the end";
  game->frames(1);
  EXPECT_EQ(pos(*game, c.window), (engine::Vec3{c.to, 0, 0}));
}

// 0.8 s is 48 frames of 1/60 s.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowMoves,
    ::testing::Values(MoveCase{"CloseStory", "storywindow", 0, -7500, 0, 147, false},
                      MoveCase{"OpenHowtoplay", "Howto", -3000, 0, 48, -1, false},
                      MoveCase{"CloseHowtoplay", "Howto", 0, -3000, 48, 148, false},
                      MoveCase{"MenuOpen", "Menuwindow", 3000, 0, 48, -1, false},
                      MoveCase{"MenuClose", "Menuwindow", 0, 3000, 48, -1, true},
                      MoveCase{"SNSOpen", "SNSwindow", -6500, 0, 48, -1, false},
                      MoveCase{"SNSClose", "SNSwindow", 0, -6500, 48, -1, true},
                      MoveCase{"HintOpen", "HINTwindow", -9000, 0, 48, -1, false},
                      MoveCase{"HintClose", "HINTwindow", 0, -9000, 48, -1, false},
                      MoveCase{"TitleBackOpen", "TITLEBACKWINDOW", 6500, 0, 0, -1, false},
                      MoveCase{"TitleBackClose", "TITLEBACKWINDOW", 0, 6500, 0, -1, false}),
    [](const auto& info) { return std::string(info.param.op); });

// The menu already stands at its closed place, 3000. The 60 frames outlast the 48 of a move, so a
// wrong target would show in the final position.
TEST_F(Windows, ClosingAClosedMenuStillSoundsAndStaysPut) {
  start();
  game->sounds();
  ASSERT_TRUE(game->call("MovesWindowVesk.MenuClose"));
  game->frames(60);
  EXPECT_EQ(game->sounds(), std::vector<int>{8});
  EXPECT_EQ(pos(*game, "Menuwindow"), (engine::Vec3{3000, 0, 0}));
}

// The menu is stopped 10 frames into its 48-frame opening and sent back. The closing takes its
// full 48 frames from wherever the window stands. An opening tween left running would still pull
// it towards 0 for 38 of those frames.
TEST_F(Windows, ASecondCallDuringATweenHeadsForTheNewTarget) {
  start();
  ASSERT_TRUE(game->call("MovesWindowVesk.MenuOpen"));
  game->frames(10);
  float midway = pos(*game, "Menuwindow").x;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 3000);
  ASSERT_TRUE(game->call("MovesWindowVesk.MenuClose"));
  game->frames(48);
  EXPECT_EQ(pos(*game, "Menuwindow"), (engine::Vec3{3000, 0, 0}));
}

// The flags stored before the room loads, and where the two greeting windows must then stand: 0 is
// open, and -7500 or -3000 is the closed place from the scene.
struct GreetingCase {
  const char* name;
  std::set<int> flags;
  float story_x, howto_x;
};

class Greeting : public Windows, public ::testing::WithParamInterface<GreetingCase> {};

// Each window depends on its own flag, 147 for the story and 148 for how to play, so the four
// cases cover all combinations.
TEST_P(Greeting, StoryAndHowToPlayOpenAtCreationWhileTheirFlagsAreClear) {
  start(GetParam().flags);
  // At creation, before any frame: placed at once, without a sound.
  EXPECT_EQ(pos(*game, "storywindow"), (engine::Vec3{GetParam().story_x, 0, 0}));
  EXPECT_EQ(pos(*game, "Howto"), (engine::Vec3{GetParam().howto_x, 0, 0}));
  // The scene text marks neither object inactive, so both must have been hidden while the room was
  // being created.
  EXPECT_FALSE(game->find("NetworkWindow")->active_self());
  EXPECT_FALSE(game->find("seikou")->active_self());
  // A frame is run before listening, so that a sound put off until the first frame would be caught
  // too.
  game->frames(1);
  EXPECT_EQ(game->sounds(), std::vector<int>{});
  // No tween may be left either: the greeting windows jump to their places, unlike those opened by
  // OpenHowtoplay.
  EXPECT_FALSE(game->engine().scheduler().tweening(*game->find("storywindow")));
  EXPECT_FALSE(game->engine().scheduler().tweening(*game->find("Howto")));
}

// With only 147 set, the story stays at -7500 while how to play opens at 0; with only 148 set, it
// is the other way round.
INSTANTIATE_TEST_SUITE_P(Cases, Greeting,
                         ::testing::Values(GreetingCase{"NewGame", {}, 0, 0},
                                           GreetingCase{"StoryClosed", {147}, -7500, 0},
                                           GreetingCase{"HowtoClosed", {148}, 0, -3000},
                                           GreetingCase{"BothClosed", {147, 148}, -7500, -3000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saving plays sound 0, not the 8 of the window operations, and it shows the notice that closing
// the menu or the links window hides.
TEST_F(Windows, SaveWritesEveryFlagThenSoundsAndShowsTheNotice) {
  start({1, 11, 147, 148});
  game->sounds();
  ASSERT_TRUE(game->call("MovesWindowVesk.Save"));
  EXPECT_EQ(game->sounds(), std::vector<int>{0});
  EXPECT_TRUE(game->find("seikou")->active_self());
  // A second store reads the file afresh, so this checks what was written to disk and not what the
  // running game holds in memory.
  engine::Prefs reread(game->data_dir() / "prefs.json", nullptr);
  // Clear flags are stored too, as 0, which is why four set flags still give 256 entries.
  EXPECT_EQ(reread.values().size(), 256u);
  for (size_t i = 0; i < 256; ++i) {
    bool on = i == 1 || i == 11 || i == 147 || i == 148;
    EXPECT_EQ(reread.get_int(game::progress_key(i)), on ? 1 : 0) << i;
  }
  // The notice stays while other windows move, until the menu or the links window closes.
  ASSERT_TRUE(game->call("MovesWindowVesk.HintOpen"));
  EXPECT_TRUE(game->find("seikou")->active_self());
  EXPECT_EQ(pos(*game, "Menuwindow").x, 3000) << "Save closes no window";
}

// An operation and the complete address it must open, as the fixture's settings give it.
struct LinkCase {
  const char* op;
  const char* url;
};

class Links : public Windows, public ::testing::WithParamInterface<LinkCase> {};

// The whole list of opened addresses is compared, so opening a second page, or the same one twice,
// fails. Links also stay silent and leave the flags alone.
TEST_P(Links, EachOpensItsPageAndNothingElse) {
  start();
  auto before = set_flags(*game);
  ASSERT_TRUE(game->call(std::string("MovesWindowVesk.") + GetParam().op));
  EXPECT_EQ(take_strings(*game, "urls"), std::vector<std::string>{GetParam().url});
  EXPECT_EQ(game->sounds(), std::vector<int>{});
  EXPECT_EQ(set_flags(*game), before);
}

// The FollowYouTube row has a query part, which must arrive unchanged along with the rest of the
// address.
INSTANTIATE_TEST_SUITE_P(Table, Links,
                         ::testing::Values(LinkCase{"OnBBSgoto", "https://links.test/bbs"},
                                           LinkCase{"FollowTwitter", "https://links.test/twitter"},
                                           LinkCase{"FollowFacebook", "https://links.test/facebook"},
                                           LinkCase{"FollowYouTube", "https://links.test/youtube?sub_confirmation=1"},
                                           LinkCase{"GamesApp", "https://links.test/games_app"},
                                           LinkCase{"HintYoutube", "https://links.test/hint_video"}),
                         [](const auto& info) { return std::string(info.param.op); });

// The sequence goes offline, stays offline for a frame and comes back, so the notice has to hold
// as well as switch. The window and the Offline flag must agree each time.
TEST_F(Windows, NoInternetNoticeFollowsReachabilityEveryFrame) {
  start();
  for (bool online : {true, false, false, true}) {
    // Set before the frame runs, so that same frame must already show the change.
    game->platform().set_reachable(online);
    game->frames(1);
    EXPECT_EQ(game->find("NetworkWindow")->active_self(), !online);
    EXPECT_EQ(flags(*game).flags[game::Flag::Offline], !online);
  }
}

// ---- the links setting ------------------------------------------------------------

struct SettingCase {
  const char* name;
  // Edits a freshly parsed copy of the valid settings, so no case sees another's change.
  std::function<void(nlohmann::json&)> change;
  const char* error;  // a piece of the message, or "" when sound
};

class LinkSetting : public ::testing::TestWithParam<SettingCase> {};

// check_links returns its complaint as text, and an empty text means the setting is accepted.
TEST_P(LinkSetting, OnlyHttpAndHttpsAddressesPass) {
  auto settings = nlohmann::json::parse(links_settings());
  GetParam().change(settings);
  std::string why = game::check_links(settings);
  // Sound cases need a branch of their own: searching for an empty piece succeeds in any message,
  // so a wrongly reported error would pass.
  if (*GetParam().error == '\0') EXPECT_EQ(why, "");
  else EXPECT_NE(why.find(GetParam().error), std::string::npos) << why;
}

// Leaving out the whole links object is accepted, but once it is there, a missing key is an error
// and so is an unknown one. Most bad cases break a single entry, and the expected piece names its
// key.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkSetting,
    ::testing::Values(
        SettingCase{"Complete", [](nlohmann::json&) {}, ""},
        SettingCase{"Absent", [](nlohmann::json& s) { s.erase("links"); }, ""},
        SettingCase{"PlainHttp", [](nlohmann::json& s) { s["links"]["bbs"] = "http://forum.test/t/1"; }, ""},
        SettingCase{"JavascriptScheme", [](nlohmann::json& s) { s["links"]["bbs"] = "javascript:alert(1)"; },
                    "bbs: \"javascript:alert(1)\" is not an http or https address"},
        SettingCase{"FileScheme", [](nlohmann::json& s) { s["links"]["twitter"] = "file:///etc/passwd"; }, "twitter:"},
        SettingCase{"NoHost", [](nlohmann::json& s) { s["links"]["facebook"] = "https:///page"; }, "facebook:"},
        SettingCase{"Spaces", [](nlohmann::json& s) { s["links"]["youtube"] = "https://a.test/x y"; }, "youtube:"},
        SettingCase{"NotAString", [](nlohmann::json& s) { s["links"]["games_app"] = 3; }, "games_app: expected a web address"},
        SettingCase{"Missing", [](nlohmann::json& s) { s["links"].erase("store_page"); }, "store_page: missing"},
        SettingCase{"Unknown", [](nlohmann::json& s) { s["links"]["blog"] = "https://a.test"; }, "unknown link \"blog\""},
        SettingCase{"NotAnObject", [](nlohmann::json& s) { s["links"] = "https://a.test"; }, "expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameterised tests above run under the suite name Cases/LinkSetting, so this plain test can
// use the bare name without mixing two fixtures in one suite.
TEST(LinkSetting, TheGamesOwnSettingsPassAndABadOneStopsTheProgramNamingTheKey) {
  std::ifstream in(std::string(CONTENT_DIR) + "/settings.json");
  auto settings = nlohmann::json::parse(in);
  // Captures the settings by reference, so the second call checks the changed value.
  auto link_errors = [&] {
    std::vector<std::string> out;
    // The check covers all the settings; only lines that begin with the links prefix are kept, so
    // other complaints cannot disturb the comparison.
    for (const auto& e : engine::check_settings(settings))
      if (e.rfind("settings.json: links:", 0) == 0) out.push_back(e);
    return out;
  };
  EXPECT_EQ(link_errors(), std::vector<std::string>{});
  settings["links"]["hint_video"] = "ftp://videos.test/hint";
  EXPECT_EQ(link_errors(), std::vector<std::string>{
                               "settings.json: links: hint_video: \"ftp://videos.test/hint\" is not an http or https address"});
}

}  // namespace
}  // namespace shell_tests
