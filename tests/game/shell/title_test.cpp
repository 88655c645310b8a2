// Boot splash, new game and continue, the two confirmation windows, the title's connectivity check.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/state/fade_manager.h"
#include "game/state/persistence.h"
#include "tests/game/shell/shell_fixture.h"

namespace shell_tests {
namespace {

// ---- splash -------------------------------------------------------------------

struct SplashCase {
  const char* name;
  // Written to prefs.json before the game starts; a key left out counts as 0.
  nlohmann::json stored;
  const char* next;
};

class Splash : public ::testing::TestWithParam<SplashCase> {};

TEST_P(Splash, LoadsConsentAtCreationAndGoesOnAfterThreeSeconds) {
  FixtureContent content;
  content.scene("splash", scene(R"({"name": "splashMove", "components": [{"type": "splashMove"}]})"));
  content.scene("gdpr", scene(""));
  content.scene("vesktitle", scene(""));
  TempDir data;
  store_prefs(data.path(), GetParam().stored);
  TestGame g(content.path(), data.path());
  g.load("splash");
  // Read at creation, before any frame.
  auto* consent = game::GdManager::Instance(g.engine());
  ASSERT_NE(consent, nullptr);
  // Any non-zero number counts as set: the 7 of OddValue must give true, while the empty object of
  // FirstRun gives false through the default 0.
  EXPECT_EQ(consent->flags[game::Consent::ConsentDone], GetParam().stored.value("gd000", 0) != 0);
  EXPECT_EQ(consent->flags[game::Consent::NonPersonalAds], GetParam().stored.value("gd001", 0) != 0);

  g.wait(3.0);  // up to the last frame before three seconds
  g.frames(1);  // Go1 starts the zero-interval switch
  EXPECT_EQ(g.engine().scene_name(), "splash");
  g.frames(1);  // the load, one frame later
  EXPECT_EQ(g.engine().scene_name(), GetParam().next);
}

// Only gd000 picks the next scene: gd001 alone still leads to gdpr, and adding it to a set gd000
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, Splash,
                         ::testing::Values(SplashCase{"FirstRun", nlohmann::json::object(), "gdpr"},
                                           SplashCase{"Answered", {{"gd000", 1}}, "vesktitle"},
                                           SplashCase{"AnsweredNonPersonal", {{"gd000", 1}, {"gd001", 1}}, "vesktitle"},
                                           SplashCase{"OnlySecondFlag", {{"gd000", 0}, {"gd001", 1}}, "gdpr"},
                                           SplashCase{"OddValue", {{"gd000", 7}}, "vesktitle"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- new game and continue ---------------------------------------------------------

constexpr const char* kTitle = R"({"name": "Canvas", "children": [
  {"name": "NetworkWindow", "size": [100, 100]},
  {"name": "TitleController", "components": [{"type": "MovesTitleVesk", "fields": {"NetworkWindow": "Canvas/NetworkWindow"}}]}]})";

// One tap on the title, with the flag indices set at each stage; the sets for store and memory
// differ so that a restore can be told from leftovers.
struct StartCase {
  const char* name;
  const char* op;
  std::set<int> saved;      // in the preference store
  std::set<int> in_memory;  // before the tap
  std::set<int> after;      // right after the tap
};

class StartGame : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartGame, ResetsOrRestoresThenSwitchesOnce) {
  const auto& c = GetParam();
  FixtureContent content;
  content.scene("vesktitle", scene(kTitle));
  content.scene("veskroom1", scene(R"({"name": "Room"})"));
  TempDir data;
  nlohmann::json stored = nlohmann::json::object();
  // Only the set flags get a key; the others are absent from the store, which must read as not
  // set.
  for (int i : c.saved) stored[game::progress_key(static_cast<size_t>(i))] = 1;
  store_prefs(data.path(), stored);
  TestGame g(content.path(), data.path());
  g.load("vesktitle");
  g.frames(1);
  // Put after the title has loaded, because its creation clears flag 150: set any earlier, that
  // flag would be gone before NewScene had to clear it.
  put_flags(g, c.in_memory);
  // Reading empties the record, so the check after the tap sees that tap's sound alone.
  g.sounds();

  ASSERT_TRUE(g.call(std::string("MovesTitleVesk.") + c.op));
  // No frame has run since the call, so the flags must be complete when the operation returns.
  // Continue with {3, 148} in memory and {1, 11, 147, 149} saved must give exactly the saved set:
  // 3 and 148 go, as a restore replaces and does not merge.
  EXPECT_EQ(set_flags(g), c.after);
  EXPECT_EQ(g.sounds(), std::vector<int>{2});
  EXPECT_TRUE(game::FadeManager::Instance(g.engine())->isFading);
  // The controller has gone: a second tap finds nothing to run, and only one switch runs.
  EXPECT_FALSE(g.call("MovesTitleVesk.NewScene"));
  EXPECT_FALSE(g.call("MovesTitleVesk.LoadScene"));
  // The first 2.1 s cover the fade up to the scene change, the second 2.1 s the rest of the fade.
  g.wait(2.1);
  EXPECT_EQ(g.engine().scene_name(), "veskroom1");
  g.wait(2.1);
  EXPECT_FALSE(game::FadeManager::Instance(g.engine())->isFading);
  // The channel has not been read before in this test, so it may also hold the title's own load;
  // counting veskroom1 alone leaves that out.
  auto loads = take_strings(g, "scenes");
  EXPECT_EQ(std::count(loads.begin(), loads.end(), "veskroom1"), 1);
  EXPECT_EQ(g.sounds(), std::vector<int>{});
}

// With an empty store Continue ends like a new game: 3, 147 and 149 are cleared from memory
// although the operation is LoadScene.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartGame,
    ::testing::Values(StartCase{"NewGameClearsEverything", "NewScene", {1, 11, 147, 149}, {3, 148, 150}, {}},
                      StartCase{"ContinueRestoresTheSave", "LoadScene", {1, 11, 147, 149}, {3, 148}, {1, 11, 147, 149}},
                      StartCase{"ContinueWithoutSaveIsANewGame", "LoadScene", {}, {3, 147, 149}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartGame, WithoutTheSwitcherNothingChanges) {
  FixtureContent content;
  content.scene("vesktitle", scene_without_switcher(kTitle));
  TestGame g(content.path());
  g.load("vesktitle");
  g.frames(1);
  put_flags(g, {5, 147});
  g.log();
  ASSERT_TRUE(g.call("MovesTitleVesk.NewScene"));
  // The switch comes first: with no switcher the flags are not reset and no sound plays.
  EXPECT_EQ(set_flags(g), (std::set<int>{5, 147}));
  EXPECT_EQ(g.sounds(), std::vector<int>{});
  auto log = g.log();
  // Searched for rather than compared with the whole log, so other lines may stand beside it; the
  // text must match to the letter, with no space after the name.
  EXPECT_NE(std::find(log.begin(), log.end(), "FadeManageris nothing"), log.end());
  EXPECT_TRUE(g.call("MovesTitleVesk.LoadScene")) << "the controller stays when nothing started";
}

TEST(Title, ClearsTheMovieFlagAtCreationAndFollowsReachability) {
  FixtureContent content;
  content.scene("vesktitle", scene(kTitle));
  content.scene("other", scene(""));
  TestGame g(content.path());
  // The flags are set in another scene first, so that creating the title is what clears 150. Flag
  // 0 surviving shows that the flags outlive a scene change and that the title does not simply
  // reset them.
  g.load("other");
  put_flags(g, {150, 0});
  g.load("vesktitle");
  EXPECT_EQ(set_flags(g), std::set<int>{0}) << "flag 150 is cleared at creation";
  EXPECT_FALSE(g.find("NetworkWindow")->active_self()) << "hidden at creation";
  // Goes offline, online and offline again, one frame each, so the window and the flag have to
  // follow in both directions and not just on the first check.
  for (bool online : {false, true, false}) {
    g.platform().set_reachable(online);
    g.frames(1);
    EXPECT_EQ(g.find("NetworkWindow")->active_self(), !online);
    EXPECT_EQ(flags(g).flags[game::Flag::Offline], !online);
  }
}

struct PolicyCase {
  const char* language;
  const char* page;
};

class PrivacyPolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(PrivacyPolicy, JapaneseOpensTheJapanesePageEveryOtherLanguageTheEnglishOne) {
  FixtureContent content;
  content.settings(links_settings());
  content.scene("vesktitle", scene(kTitle));
  platform::HeadlessOptions options;
  options.language = GetParam().language;
  TestGame g(content.path(), std::nullopt, options);
  g.load("vesktitle");
  ASSERT_TRUE(g.call("MovesTitleVesk.PrivacyPolicyPUSH"));
  EXPECT_EQ(take_strings(g, "urls"), std::vector<std::string>{std::string("https://links.test/") + GetParam().page});
  EXPECT_EQ(g.sounds(), std::vector<int>{});
}

// ja-JP shows that a region suffix still counts as Japanese. No name function is given, so gtest
// numbers these cases.
INSTANTIATE_TEST_SUITE_P(Languages, PrivacyPolicy,
                         ::testing::Values(PolicyCase{"ja", "privacy_policy_ja"}, PolicyCase{"ja-JP", "privacy_policy_ja"},
                                           PolicyCase{"en", "privacy_policy_en"}, PolicyCase{"ko", "privacy_policy_en"},
                                           PolicyCase{"zh-Hant", "privacy_policy_en"},
                                           PolicyCase{"zh-Hans", "privacy_policy_en"}, PolicyCase{"fr", "privacy_policy_en"}));

TEST(PrivacyPolicy, WithoutTheLinkSettingNothingOpensAndALineIsLogged) {
  FixtureContent content;  // settings without "links"
  content.scene("vesktitle", scene(kTitle));
  TestGame g(content.path());
  g.load("vesktitle");
  g.log();
  ASSERT_TRUE(g.call("MovesTitleVesk.PrivacyPolicyPUSH"));
  EXPECT_TRUE(take_strings(g, "urls").empty());
  auto log = g.log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("privacy_policy_en"), std::string::npos) << log[0];
}

// ---- the confirmation windows ------------------------------------------------------

constexpr const char* kWindows = R"({"name": "Canvas", "children": [
  {"name": "Title1", "size": [100, 100], "pos": [6500, 0]},
  {"name": "End1", "size": [100, 100], "pos": [4500, 0]},
  {"name": "Dialogs", "components": [{"type": "TitleDaiarogu", "fields": {"Title1": "Canvas/Title1"}},
                                     {"type": "Daiarogu", "fields": {"End1": "Canvas/End1"}}]}]})";

// x is where the window must stand after op: 0 is open, 6500 and 4500 are the places kWindows
// gives the closed windows.
struct DialogCase {
  const char* op;
  const char* window;
  float x;
};

class Dialogs : public ::testing::TestWithParam<DialogCase> {};

TEST_P(Dialogs, MoveAtOnceWithoutASound) {
  FixtureContent content;
  content.scene("room", scene(kWindows));
  TestGame g(content.path());
  g.load("room");
  // Start from the other end so that a move is seen.
  g.find(GetParam().window)->local_position = {GetParam().x == 0 ? 1234.0f : 0.0f, 0, 0};
  ASSERT_TRUE(g.call(GetParam().op));
  // Checked without running a frame: the operation itself has to place the window, with no slide
  // over time.
  EXPECT_EQ(pos(g, GetParam().window), (engine::Vec3{GetParam().x, 0, 0}));
  EXPECT_EQ(g.sounds(), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, Dialogs,
                         ::testing::Values(DialogCase{"TitleDaiarogu.TitleBotton", "Title1", 0},
                                           DialogCase{"TitleDaiarogu.PushNoBot", "Title1", 6500},
                                           DialogCase{"Daiarogu.PushNo", "End1", 4500}));

TEST(Dialogs, YesOnTheBackToTitleWindowSwitchesOnceEvenWhenTappedTwice) {
  FixtureContent content;
  content.scene("room", scene(kWindows));
  content.scene("vesktitle", scene(R"({"name": "Title"})"));
  TestGame g(content.path());
  g.load("room");
  // Drops the load of room, so the final comparison sees just what the tap caused.
  take_strings(g, "scenes");
  ASSERT_TRUE(g.call("TitleDaiarogu.PushYesBot"));
  EXPECT_FALSE(g.call("TitleDaiarogu.PushYesBot")) << "the controller goes with the first tap";
  EXPECT_EQ(pos(g, "Title1"), (engine::Vec3{6500, 0, 0})) << "the window is not closed first";
  // Long enough for the whole fade, so that a second load, had one been started, would be in the
  // list too.
  g.wait(4.5);
  EXPECT_EQ(g.engine().scene_name(), "vesktitle");
  EXPECT_EQ(take_strings(g, "scenes"), std::vector<std::string>{"vesktitle"});
}

// x is where End1 stands one frame later: 0 when opened, 4500 when left where it was.
struct BackKeyCase {
  bool android;
  bool back;
  float x;
};

class BackKey : public ::testing::TestWithParam<BackKeyCase> {};

TEST_P(BackKey, OpensTheQuitWindowOnlyOnAndroid) {
  FixtureContent content;
  content.scene("room", scene(kWindows));
  platform::HeadlessOptions options;
  options.android = GetParam().android;
  TestGame g(content.path(), std::nullopt, options);
  g.load("room");
  if (GetParam().back) g.platform().inject({platform::EventKind::BackKey});
  g.frames(1);
  EXPECT_EQ(pos(g, "End1"), (engine::Vec3{GetParam().x, 0, 0}));
  // The key may only bring up the window; quitting takes the PushYes operation.
  EXPECT_FALSE(g.platform().quit_requested());
}

// All four pairs of platform and key, so neither condition alone can open the window.
INSTANTIATE_TEST_SUITE_P(Cases, BackKey,
                         ::testing::Values(BackKeyCase{true, true, 0}, BackKeyCase{true, false, 4500},
                                           BackKeyCase{false, true, 4500}, BackKeyCase{false, false, 4500}));

TEST(Dialogs, YesOnTheQuitWindowQuits) {
  FixtureContent content;
  content.scene("room", scene(kWindows));
  TestGame g(content.path());
  g.load("room");
  ASSERT_TRUE(g.call("Daiarogu.PushYes"));
  // The headless platform records the request and the process carries on, which lets the test
  // check it.
  EXPECT_TRUE(g.platform().quit_requested());
}

}  // namespace
}  // namespace shell_tests
