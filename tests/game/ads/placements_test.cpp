// The ad placements: the calls they make, in order, by the consent answer, and what the
// player sees of them.
#include <algorithm>

#include <gtest/gtest.h>

#include "game/ads/ad_placements.h"
#include "game/state/flag_stores.h"
#include "tests/game/ads/ads_fixture.h"
#include "tests/game/state/managers_fixture.h"

namespace ads_tests {
namespace {

using game::Consent;
using game::Flag;
using testing_support::FixtureContent;
using testing_support::TestGame;

// The four pub-test ids differ, so the id in a recorded create call tells which placement made the
// request. check_ad_settings accepts this text as it stands, and the AdSettings tests break one
// key of it at a time.
constexpr const char* kSettings = R"({"ads": {
  "return_interstitial": "pub-test/11", "title_interstitial": "pub-test/22",
  "bottom_banner": "pub-test/33", "top_banner": "pub-test/44",
  "video_media": "media0000000000000000000000000001", "video_zone": "zone00000000000000000000000000001"}})";

// A scene with the managers and the given placements; "Load1" is the return cover.
std::string placement_scene(const std::string& placements) {
  // The argument is pasted in front of the comma before Load1, so it must be one or more JSON
  // objects joined by commas, with no comma at the end. Load1 starts inactive; finding it active
  // later means a placement raised it.
  return state_tests::scene_with_managers(
      R"({"name": "Canvas", "stretch": true, "children": [)" + placements +
      R"(, {"name": "Load1", "active": false, "stretch": true, "image": {}}]})");
}

class Placements : public ::testing::Test {
 protected:
  // A request takes 10 frames to load here, so the 12 frames the tests run after opening a scene
  // are enough for a loaded ad. A test that needs another outcome changes the options before it
  // calls open.
  explicit Placements(platform::HeadlessOptions options = {}) : game(content_path(), std::nullopt, options) {
    game.platform().ads().options().load_frames = 10;
  }
  // Static because the constructor calls it to build the game member, before the fixture itself is
  // complete.
  static std::filesystem::path content_path() {
    // One folder for the whole program, removed when it ends.
    static FixtureContent content;
    // The initialiser of a function-local static runs once, so the scenes are written on the first
    // call and later tests reuse the same folder. Tests must therefore not change its contents.
    static const bool filled = [] {
      FixtureContent* c = &content;
      c->settings(kSettings);
      c->scene("setup", state_tests::scene_with_managers());
      c->scene("header", placement_scene(R"({"name": "AdHeader", "components": [{"type": "AdHeader"}]})"));
      c->scene("footer", placement_scene(R"({"name": "AdFooter", "components": [{"type": "AdFooter"}]})"));
      c->scene("bg", placement_scene(R"({"name": "AdBG", "components": [{"type": "AdBG", "fields": {"Load1": "Canvas/Load1"}}]})"));
      c->scene("end", placement_scene(R"({"name": "AdEndScreen", "components": [{"type": "AdEndScreen"}]})"));
      // The first literal ends in a comma, so the two literals join into two sibling objects.
      // AdMovie and AdBG share this scene because the return from a video is handled by AdBG.
      c->scene("movie", placement_scene(R"({"name": "AdMovie", "components": [{"type": "AdMovie"}]}, )"
                                        R"({"name": "AdBG", "components": [{"type": "AdBG", "fields": {"Load1": "Canvas/Load1"}}]})"));
      // It holds no placement, so ad calls recorded after it loads stem from the scene before it.
      // AdEndScreen.AdTitle also leads here.
      c->scene("vesktitle", state_tests::scene_with_managers(R"({"name": "Title"})"));
      return true;
    }();
    (void)filled;
    return content.path();
  }
  // The placements read the consent answer at their creation: set it first.
  void open(const std::string& scene, bool non_personalised) {
    // The setup scene has the managers but no placement, which gives a moment to set the flag
    // before a placement reads it. The calls made while the tested scene loads are dropped, so the
    // test starts with an empty record.
    game.load("setup");
    game::GdManager::Instance(game.engine())->flags.set(Consent::NonPersonalAds, non_personalised);
    game.load(scene);
    take_ads(game);
  }
  void open_recording(const std::string& scene, bool non_personalised) {
    // Same order as open, but the record is emptied before the tested scene loads, so the calls
    // the placement makes at its creation are kept for the test to compare.
    game.load("setup");
    game::GdManager::Instance(game.engine())->flags.set(Consent::NonPersonalAds, non_personalised);
    take_ads(game);
    game.load(scene);
  }
  // Set by a MoviePlay that shows its video and cleared by the next return to the game, not by the
  // closing of the video.
  bool flag150() { return game::veskFlagManager::Instance(game.engine())->flags[Flag::MovieShowing]; }
  void set_flag150(bool v) { game::veskFlagManager::Instance(game.engine())->flags.set(Flag::MovieShowing, v); }
  platform::RecordingAdLayer& ads() { return game.platform().ads(); }
  // A frame runs after each event, so the pause is handled before the resume arrives and the
  // effects of the return can be checked as soon as this ends. The delayed show is still pending
  // then.
  void pause_and_resume() {
    game.platform().inject({platform::EventKind::Pause});
    game.frames(1);
    game.platform().inject({platform::EventKind::Resume});
    game.frames(1);
  }
  TestGame game;
};

// Every request path, both consent answers: the calls and their extras, in order.
struct RequestCase {
  const char* scene;
  // The value given to Consent::NonPersonalAds before the scene loads; when true, the load call
  // must carry npa=1.
  bool npa;
  std::vector<std::string> calls;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one Placements already has.
class RequestPaths : public Placements, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestPaths, CarryTheNonPersonalisedExtraExactlyWhenConsentFlagOneIsSet) {
  const RequestCase& c = GetParam();
  open_recording(c.scene, c.npa);
  EXPECT_EQ(take_ads(game), c.calls);
}

// Handles are #1 throughout because each case runs in a new game. The consent answer changes
// nothing but the extras of the load call. The return interstitial registers its closed handler
// before it loads; the end screen's registers none.
INSTANTIATE_TEST_SUITE_P(
    Placements, RequestPaths,
    ::testing::Values(
        RequestCase{"header", true, {"device_scale 1", "adaptive_size 1080 -> 1080x90", "banner_create #1 pub-test/44 1080x90 top",
                                     "banner_load #1 {npa=1}"}},
        RequestCase{"header", false, {"device_scale 1", "adaptive_size 1080 -> 1080x90", "banner_create #1 pub-test/44 1080x90 top",
                                      "banner_load #1 {}"}},
        RequestCase{"footer", true, {"device_scale 1", "adaptive_size 1080 -> 1080x90",
                                     "banner_create #1 pub-test/33 1080x90 bottom", "banner_load #1 {npa=1}"}},
        RequestCase{"footer", false, {"device_scale 1", "adaptive_size 1080 -> 1080x90",
                                      "banner_create #1 pub-test/33 1080x90 bottom", "banner_load #1 {}"}},
        RequestCase{"bg", true, {"interstitial_create #1 pub-test/11", "interstitial_on_closed #1", "interstitial_load #1 {npa=1}"}},
        RequestCase{"bg", false, {"interstitial_create #1 pub-test/11", "interstitial_on_closed #1", "interstitial_load #1 {}"}},
        RequestCase{"end", true, {"interstitial_create #1 pub-test/22", "interstitial_load #1 {npa=1}"}},
        RequestCase{"end", false, {"interstitial_create #1 pub-test/22", "interstitial_load #1 {}"}}));

// The banner width: safe-area width (or the screen's when that is 0) over the device scale, truncated.
struct WidthCase {
  int screen_width;
  // 0 means no safe area is reported, and the screen width is used instead.
  float safe_width;
  // 0 means no scale is reported; the width is then left undivided, so 1080 stays 1080.
  float scale;
  int expected;
};

// Stands apart from Placements: the screen differs by case and is passed to the constructor of a
// game built inside the test.
class BannerWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(BannerWidth, IsTruncatedAndLogged) {
  const WidthCase& c = GetParam();
  platform::HeadlessOptions o;
  o.screen.width = c.screen_width;
  o.screen.safe_area = {0, 0, c.safe_width, 1920};
  o.screen.dpi_scale = c.scale;
  // Declared before the game so that it is destroyed after it, and the folder lasts as long as the
  // game that reads it.
  FixtureContent content;
  content.settings(kSettings);
  content.scene("footer", placement_scene(R"({"name": "AdFooter", "components": [{"type": "AdFooter"}]})"));
  TestGame g(content.path(), std::nullopt, o);
  g.load("footer");
  auto log = g.log();
  EXPECT_NE(std::find(log.begin(), log.end(), "requesting width: " + std::to_string(c.expected)), log.end())
      << ::testing::PrintToString(log);
  auto calls = take_ads(g);
  // Stops here if calls are missing, since calls[1] would otherwise be read out of range.
  ASSERT_GE(calls.size(), 3u);
  // rfind with position 0 tests for a prefix. The arrow after the number ends the match, so 411
  // does not also accept 4110. The call before this one is device_scale.
  EXPECT_EQ(calls[1].rfind("adaptive_size " + std::to_string(c.expected) + " -> ", 0), 0u) << calls[1];
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerWidth,
                         ::testing::Values(WidthCase{1080, 1080, 2.625f, 411},   // 411.43
                                           WidthCase{1440, 1081.2375f, 2.625f, 411},  // 411.9
                                           WidthCase{1080, 0, 2.625f, 411},      // no safe area: the screen
                                           WidthCase{1440, 1000, 2.625f, 380},   // the safe area, not the screen
                                           WidthCase{1080, 1080, 0, 1080}));     // no scale reported: pixels

TEST_F(Placements, HidingABannerDestroysItAndNothingAsksAgain) {
  struct Case {
    const char* scene;
    const char* type;
    const char* show;
    const char* hide;
  };
  // Both banners go through the same game, one scene after the other, so handles keep counting up;
  // the expected texts are built from the handle the placement reports, not from a fixed number.
  for (Case c : {Case{"header", "AdHeader", "HeaderShow", "HeaderHide"}, Case{"footer", "AdFooter", "FooterShow", "FooterHide"}}) {
    SCOPED_TRACE(c.scene);
    open(c.scene, false);
    game.frames(12);
    // Looked up by type name, then cast to the base class that header and footer share, so one
    // body serves both.
    auto* placement = dynamic_cast<game::BannerPlacement*>(game.engine().scene().find_first(c.type));
    ASSERT_NE(placement, nullptr);
    platform::AdHandle banner = placement->banner_view();
    EXPECT_TRUE(ads().banner_visible(banner)) << "a loaded banner appears by itself";
    // open has already dropped the create and load calls, so the finished load is the one entry
    // left.
    EXPECT_EQ(take_ads(game), std::vector<std::string>{"loaded #" + std::to_string(banner)});
    ASSERT_TRUE(game.call(std::string(c.type) + "." + c.hide));
    std::string tag = " #" + std::to_string(banner);
    EXPECT_EQ(take_ads(game), (std::vector<std::string>{"banner_hide" + tag, "banner_destroy" + tag}));
    EXPECT_FALSE(ads().banner_visible(banner));
    // 0 is the handle of an empty placement.
    EXPECT_EQ(placement->banner_view(), 0);
    // Showing or hiding an empty placement asks for nothing, and nothing comes later.
    ASSERT_TRUE(game.call(std::string(c.type) + "." + c.show));
    ASSERT_TRUE(game.call(std::string(c.type) + "." + c.hide));
    // Long enough for a request made after a delay to finish or at least be recorded; the record
    // must still be empty.
    game.wait(5);
    EXPECT_TRUE(take_ads(game).empty());
    // The record shows calls, this shows what the ad layer still holds: no banner may be left in
    // it.
    EXPECT_TRUE(std::none_of(ads().ads().begin(), ads().ads().end(),
                             [](const auto& a) { return a.second.kind == platform::RecordingAdLayer::Kind::Banner; }));
  }
}

TEST_F(Placements, ShowAfterAHideCallRestoresTheBanner) {
  open("header", true);
  game.frames(12);
  auto* header = game.engine().scene().find_first<game::AdHeader>();
  platform::AdHandle banner = header->banner_view();
  // Hiding through the layer leaves the placement's handle in place, so HeaderShow still has a
  // banner to show. HeaderHide would have destroyed it and left nothing to restore.
  game.platform().ads().banner_hide(banner);  // hidden by some other means
  EXPECT_FALSE(ads().banner_visible(banner));
  ASSERT_TRUE(game.call("AdHeader.HeaderShow"));
  EXPECT_TRUE(ads().banner_visible(banner));
}

TEST_F(Placements, ReturnWithALoadedInterstitialShowsTheCoverThenTheAdAndRequestsAfterItCloses) {
  open("bg", true);
  game.frames(12);
  auto* bg = game.engine().scene().find_first<game::AdBG>();
  // Read now, because the placement gives up this handle for a new one once the ad closes.
  platform::AdHandle first = bg->current();
  take_ads(game);
  pause_and_resume();
  EXPECT_TRUE(game.find("Load1")->active_self());
  std::string tag = " #" + std::to_string(first);
  EXPECT_EQ(take_ads(game), std::vector<std::string>{"interstitial_is_loaded" + tag + " -> yes"});
  // 0.1 s later: the ad.
  game.wait(0.08);
  EXPECT_TRUE(take_ads(game).empty());
  game.wait(0.05);
  EXPECT_EQ(take_ads(game), std::vector<std::string>{"interstitial_show" + tag});
  EXPECT_EQ(ads().showing_interstitial(), first);
  EXPECT_TRUE(game.find("Load1")->active_self()) << "the cover stays until the ad closes";
  ads().close_showing();
  game.frames(1);
  EXPECT_FALSE(game.find("Load1")->active_self());
  EXPECT_FALSE(flag150());
  std::string next = " #" + std::to_string(bg->current());
  // The order matters: the closed ad is destroyed before its successor is created, and the closed
  // handler is set before loading begins. The new request carries the same consent extra as the
  // first.
  EXPECT_EQ(take_ads(game), (std::vector<std::string>{"closed" + tag, "interstitial_destroy" + tag,
                                                      "interstitial_create" + next + " pub-test/11",
                                                      "interstitial_on_closed" + next, "interstitial_load" + next + " {npa=1}"}));
}

TEST_F(Placements, ReturnWithoutALoadedAdShowsNothingAndRequestsAgain) {
  // Must come before open, which makes the request. With 1000 frames to load, the ad cannot be
  // ready after the 2 frames that follow.
  ads().options().load_frames = 1000;
  open("bg", false);
  game.frames(2);
  platform::AdHandle first = game.engine().scene().find_first<game::AdBG>()->current();
  take_ads(game);
  pause_and_resume();
  // Well past the 0.1 s delay, so a show that was wrongly scheduled would have appeared by now.
  game.wait(0.5);
  EXPECT_FALSE(game.find("Load1")->active_self());
  // Handles are given out in sequence, so the replacement for the first request is the next
  // number.
  std::string tag = " #" + std::to_string(first), next = " #" + std::to_string(first + 1);
  EXPECT_EQ(take_ads(game), (std::vector<std::string>{"interstitial_is_loaded" + tag + " -> no", "interstitial_destroy" + tag,
                                                      "interstitial_create" + next + " pub-test/11",
                                                      "interstitial_on_closed" + next, "interstitial_load" + next + " {}"}));
}

TEST_F(Placements, GoingToTheBackgroundDoesNothing) {
  open("bg", false);
  game.frames(12);
  take_ads(game);
  game.platform().inject({platform::EventKind::Pause});
  // No Resume is sent, so both the cover and the loaded query must wait for the return, not the
  // pause.
  game.frames(30);
  EXPECT_TRUE(take_ads(game).empty());
  EXPECT_FALSE(game.find("Load1")->active_self());
}

TEST_F(Placements, VideoAdThenReturnShowsNoInterstitialButTheNextReturnDoes) {
  open("movie", false);
  game.frames(12);
  auto* bg = game.engine().scene().find_first<game::AdBG>();
  platform::AdHandle loaded = bg->current();
  take_ads(game);
  ASSERT_TRUE(game.call("AdMovie.MoviePlay"));
  EXPECT_TRUE(flag150());
  EXPECT_EQ(take_ads(game), (std::vector<std::string>{"video_can_show zone00000000000000000000000000001 -> yes",
                                                      "video_show zone00000000000000000000000000001"}));
  EXPECT_TRUE(ads().video_showing());
  // Closing the video does not clear the flag; it has to stay set until the resume below, where it
  // tells AdBG that this return comes from a video.
  ads().close_showing();
  game.frames(1);
  take_ads(game);
  // The return from the video: the loaded ad is replaced, not shown, and the flag cleared.
  pause_and_resume();
  EXPECT_FALSE(flag150());
  EXPECT_FALSE(game.find("Load1")->active_self());
  auto calls = take_ads(game);
  // The loaded query is made even when the return follows a video; the flag decides what happens
  // to the ad, not whether it is asked about.
  EXPECT_EQ(calls.front(), "interstitial_is_loaded #" + std::to_string(loaded) + " -> yes");
  EXPECT_EQ(calls[1], "interstitial_destroy #" + std::to_string(loaded));
  EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("interstitial_show", 0) == 0; }));
  // Once the fresh one has loaded, the next return shows it.
  game.frames(12);
  take_ads(game);
  pause_and_resume();
  EXPECT_TRUE(game.find("Load1")->active_self());
  game.wait(0.2);
  EXPECT_EQ(ads().showing_interstitial(), bg->current());
}

struct MovieCase {
  bool npa;
  bool ready;
  bool shows;
};

class MoviePlay : public Placements, public ::testing::WithParamInterface<MovieCase> {};

TEST_P(MoviePlay, ShowsOnlyWhenTheVideoCanShowAndConsentFlagOneIsClear) {
  const MovieCase& c = GetParam();
  // 100000 frames keep the video from becoming ready during the test, while 10 are over before the
  // 12 frames below.
  ads().options().load_frames = c.ready ? 10 : 100000;
  open("movie", c.npa);
  game.frames(12);
  take_ads(game);
  ASSERT_TRUE(game.call("AdMovie.MoviePlay"));
  EXPECT_EQ(flag150(), c.shows);
  EXPECT_EQ(ads().video_showing(), c.shows);
  auto calls = take_ads(game);
  ASSERT_FALSE(calls.empty());
  // The video is asked about whatever the consent answer. With consent flag one set and a ready
  // video the answer is yes, yet no show call follows, so the record has one entry instead of two.
  EXPECT_EQ(calls[0], std::string("video_can_show zone00000000000000000000000000001 -> ") + (c.ready ? "yes" : "no"));
  EXPECT_EQ(calls.size(), c.shows ? 2u : 1u);
}

// The full table of the two conditions: the video shows in the single row where it is ready and
// the flag is clear.
INSTANTIATE_TEST_SUITE_P(Cases, MoviePlay,
                         ::testing::Values(MovieCase{false, true, true}, MovieCase{true, true, false},
                                           MovieCase{false, false, false}, MovieCase{true, false, false}));

TEST_F(Placements, AdTitleWithALoadedAdFadesInAThirdOfASecondAndShowsIt) {
  open("end", false);
  game.frames(12);
  auto* end = game.engine().scene().find_first<game::AdEndScreen>();
  platform::AdHandle ad = end->current();
  take_ads(game);
  ASSERT_TRUE(game.call("AdEndScreen.AdTitle"));
  ASSERT_TRUE(game.call("AdEndScreen.AdTitle"));  // a second tap starts nothing
  std::string tag = " #" + std::to_string(ad);
  // One query for two calls to AdTitle shows that the second was ignored while the first fade was
  // running.
  EXPECT_EQ(take_ads(game), std::vector<std::string>{"interstitial_is_loaded" + tag + " -> yes"});
  // 0.25 s is short of the third of a second and 0.35 s is past it, so the scene change is pinned
  // between the two.
  game.wait(0.25);
  EXPECT_EQ(game.engine().scene_name(), "end");
  game.wait(0.1);
  EXPECT_EQ(game.engine().scene_name(), "vesktitle");
  auto calls = take_ads(game);
  // The placement destroys its handle right after the show, as the scene ends. The layer keeps the
  // ad on screen regardless and drops it when it closes.
  EXPECT_EQ(calls, (std::vector<std::string>{"interstitial_show" + tag, "interstitial_destroy" + tag}));
  // The ad outlives the scene that showed it; closing it reaches nobody.
  EXPECT_EQ(ads().showing_interstitial(), ad);
  ads().close_showing();
  game.frames(1);
  EXPECT_EQ(take_ads(game), std::vector<std::string>{"closed" + tag});
  EXPECT_TRUE(ads().ads().empty());
  auto s = scenes_loaded(game);
  EXPECT_EQ(std::count(s.begin(), s.end(), "vesktitle"), 1);
}

TEST_F(Placements, AdTitleWithoutALoadedAdFadesInTwoSecondsAndShowsNone) {
  // Without fill the request never yields a loaded ad, however long the test waits, which selects
  // the long fade. 1.9 s and 2.1 s then enclose its two seconds.
  ads().options().fill = false;
  open("end", true);
  game.frames(12);
  take_ads(game);
  ASSERT_TRUE(game.call("AdEndScreen.AdTitle"));
  game.wait(1.9);
  EXPECT_EQ(game.engine().scene_name(), "end");
  game.wait(0.2);
  EXPECT_EQ(game.engine().scene_name(), "vesktitle");
  auto calls = take_ads(game);
  EXPECT_EQ(calls.front(), "interstitial_is_loaded #1 -> no");
  EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("interstitial_show", 0) == 0; }));
}

TEST_F(Placements, AClosedEventAfterTheSceneEndedDoesNothing) {
  open("bg", false);
  game.frames(12);
  pause_and_resume();
  // Past the 0.1 s delay, so the interstitial is on screen when the scene is replaced.
  game.wait(0.2);
  platform::AdHandle showing = ads().showing_interstitial();
  ASSERT_NE(showing, 0);
  game.load("vesktitle");
  // A marker set by hand: it must still be set after the ad closes. The record must likewise hold
  // the closing alone, with no new request.
  set_flag150(true);
  take_ads(game);
  ads().close_showing();
  game.frames(2);
  EXPECT_TRUE(flag150()) << "the handler of a gone placement must not run";
  EXPECT_EQ(take_ads(game), std::vector<std::string>{"closed #" + std::to_string(showing)});
  EXPECT_TRUE(ads().ads().empty());
}

TEST_F(Placements, ADelayedShowArrivingAfterTheSceneEndedDoesNothing) {
  open("bg", false);
  game.frames(12);
  pause_and_resume();
  // Just the two frames of the pause and resume have passed, so the show is still pending when its
  // placement goes away.
  game.load("vesktitle");  // before insute's 0.1 s are up
  take_ads(game);
  game.wait(0.5);
  EXPECT_EQ(ads().showing_interstitial(), 0);
  EXPECT_TRUE(take_ads(game).empty());
}

TEST(AdSettings, AreCheckedInForm) {
  nlohmann::json good = nlohmann::json::parse(kSettings);
  // An empty text means the settings are accepted; otherwise the text describes the error.
  EXPECT_EQ(game::check_ad_settings(good), "");
  EXPECT_EQ(game::check_ad_settings(nlohmann::json::object()), "") << "test content may have no ads";
  struct Case {
    const char* key;
    nlohmann::json value;
    const char* error;
  };
  // Each row spoils one key and names a part of the expected message. An id needs exactly one
  // slash, a publisher without spaces before it and digits after it. "pub-test/11" is well formed,
  // but return_interstitial already uses it.
  for (const Case& c : {Case{"top_banner", "pub-test", "one \"/\""}, Case{"top_banner", "pub/test/1", "one \"/\""},
                        Case{"top_banner", "pub-test/12a", "digits"}, Case{"top_banner", "/12", "publisher"},
                        Case{"top_banner", "pub test/12", "publisher"}, Case{"top_banner", "pub-test/11", "must differ"},
                        Case{"top_banner", 12, "must be a string"}, Case{"video_zone", "zone0000", "33"},
                        Case{"video_media", "media000000000000000000000000000 1", "33"}, Case{"extra", "x", "unknown key"}}) {
    SCOPED_TRACE(c.key);
    // A new copy for each row, so one bad value cannot hide behind another.
    nlohmann::json bad = good;
    bad["ads"][c.key] = c.value;
    EXPECT_NE(game::check_ad_settings(bad).find(c.error), std::string::npos) << game::check_ad_settings(bad);
  }
  // Leaving out the whole ads object is accepted, but once it is there a missing key is an error
  // that names the key.
  nlohmann::json missing = good;
  missing["ads"].erase("video_media");
  EXPECT_NE(game::check_ad_settings(missing).find("video_media"), std::string::npos);
  EXPECT_NE(game::check_ad_settings(nlohmann::json{{"ads", "x"}}), "");
}

TEST(AdSettings, ABadIdentifierStopsTheProgramAtStart) {
  FixtureContent content;
  nlohmann::json s = nlohmann::json::parse(kSettings);
  s["ads"]["bottom_banner"] = "no-slash";
  content.settings(s.dump());
  content.scene("splash", state_tests::scene_with_managers());
  testing_support::TempDir data;
  // Runs the real program as a separate process, because a refused setting ends it with exit code
  // 2. The error output must name the key, so that whoever edits the settings can find it.
  auto r = testing_support::run_binary(
      {"--headless", "--content", content.path().string(), "--data-dir", data.path().string(), "--script", "-"}, "state\n");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("bottom_banner"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ads_tests
