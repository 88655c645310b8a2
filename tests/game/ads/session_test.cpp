// Whole sessions on the game's own content: the ad calls of each scene, in order.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/game/ads/ads_fixture.h"

namespace ads_tests {
namespace {

using testing_support::TestGame;

// The calls alone, without the layer's own events (loads completing, closes).
std::vector<std::string> calls_of(TestGame& game) {
  // take_ads hands over the log lines and this function keeps the calls among them in order. The
  // later expected lists begin where the earlier ones stopped, so each read covers only what was
  // logged since the previous one.
  std::vector<std::string> out;
  for (auto& line : take_ads(game)) {
    // Prefixes end in a space so that only whole words match. A line starting with "video_" counts
    // as an event only when it has no argument: "video_start housemedia..." contains a space and
    // is kept.
    bool event = line.rfind("loaded ", 0) == 0 || line.rfind("failed ", 0) == 0 || line.rfind("closed ", 0) == 0 ||
                 (line.rfind("video_", 0) == 0 && line.find(' ') == std::string::npos);
    if (!event) out.push_back(line);
  }
  return out;
}

// kReturn is the interstitial that gets a closed handler, while kTitleAd is the one the ending
// shows on the way to the title. kBottom serves the title and the ending, kTop the room.
const std::string kReturn = "house-escaperoom/1000000001", kTitleAd = "house-escaperoom/1000000002",
                  kBottom = "house-escaperoom/1000000003", kTop = "house-escaperoom/1000000004";

// Banners and interstitials share one running number across scenes: the title takes #1 and #2, so
// the room's ads are #3 and #4.
TEST(AdSession, ConsentThenTitleThenRoomRequestNonPersonalisedAdsInOrder) {
  platform::HeadlessOptions o;
  // The scale decides the banner width in the calls below: 1080 / 2.625 = 411.4, which becomes
  // 411. The next test runs at scale 1 and so gets 1080.
  o.screen.dpi_scale = 2.625f;
  TestGame game(std::nullopt, std::nullopt, o);
  game.load("gdpr");
  game.frames(1);
  EXPECT_TRUE(calls_of(game).empty()) << "the consent scene asks for no ad";
  game.engine().choose(*game.find("CountryList"), 2);  // some entry; then a listed one
  auto& options = game.find("CountryList")->dropdown->options;
  // choose() takes an index, hence the distance from begin(). The entry's text starts with a space
  // and must match exactly; without a match the index would be one past the last option.
  int iceland = static_cast<int>(std::find_if(options.begin(), options.end(), [](auto& e) { return e.text == " Iceland"; }) -
                                 options.begin());
  game.engine().choose(*game.find("CountryList"), iceland);
  game.frames(1);
  ASSERT_TRUE(game.tap("SelectButton"));
  ASSERT_TRUE(game.tap("YesButton"));
  game.wait(3.2);
  ASSERT_EQ(game.engine().scene_name(), "vesktitle");
  // The consent given above shows up as {npa=1} on both load requests; the ending test, which
  // skips the consent scene, expects {} instead.
  EXPECT_EQ(calls_of(game), (std::vector<std::string>{
                                "device_scale 2.625", "adaptive_size 411 -> 411x61",
                                "banner_create #1 " + kBottom + " 411x61 bottom", "banner_load #1 {npa=1}",
                                "interstitial_create #2 " + kReturn, "interstitial_on_closed #2",
                                "interstitial_load #2 {npa=1}"}));
  game.wait(3.5);
  ASSERT_TRUE(game.tap("NewGame"));
  game.wait(2.2);
  ASSERT_EQ(game.engine().scene_name(), "veskroom1");
  // Leaving the title destroys both of its ads before the room creates its own, and the room asks
  // for the scale and the banner size afresh.
  EXPECT_EQ(calls_of(game), (std::vector<std::string>{
                                "banner_destroy #1", "interstitial_destroy #2", "device_scale 2.625",
                                "adaptive_size 411 -> 411x61", "banner_create #3 " + kTop + " 411x61 top",
                                "banner_load #3 {npa=1}", "interstitial_create #4 " + kReturn,
                                "interstitial_on_closed #4", "interstitial_load #4 {npa=1}"}));
}

// Two interstitials are alive here at once: #2 has a closed handler, #3 has none and waits for the
// title button.
TEST(AdSession, EndingOffersTheVideoAndLeavesThroughTheInterstitial) {
  TestGame game;
  game.load("veskending1");
  EXPECT_EQ(calls_of(game), (std::vector<std::string>{
                                "device_scale 1", "adaptive_size 1080 -> 1080x90",
                                "banner_create #1 " + kBottom + " 1080x90 bottom", "banner_load #1 {}",
                                "interstitial_create #2 " + kReturn, "interstitial_on_closed #2", "interstitial_load #2 {}",
                                "interstitial_create #3 " + kTitleAd, "interstitial_load #3 {}",
                                "video_start housemedia00000000000000000000001"}));
  game.wait(1);
  ASSERT_TRUE(game.tap("MovieButton"));
  EXPECT_EQ(calls_of(game), (std::vector<std::string>{"video_can_show housezone000000000000000000000001 -> yes",
                                                      "video_show housezone000000000000000000000001"}));
  // Closing the video is an event of the ad layer, so calls_of would drop it from the next list.
  game.platform().ads().close_showing();
  game.frames(1);
  // Back from the video: no interstitial, a fresh request instead.
  game.platform().inject({platform::EventKind::Pause});
  // A pause followed by a resume stands for the player coming back to the app. Interstitial #2 is
  // loaded by then, yet it is replaced by #4 without being shown.
  game.platform().inject({platform::EventKind::Resume});
  game.frames(1);
  EXPECT_EQ(calls_of(game), (std::vector<std::string>{"interstitial_is_loaded #2 -> yes", "interstitial_destroy #2",
                                                      "interstitial_create #4 " + kReturn, "interstitial_on_closed #4",
                                                      "interstitial_load #4 {}"}));
  ASSERT_TRUE(game.tap("AdTitleButton"));
  game.wait(0.4);
  ASSERT_EQ(game.engine().scene_name(), "vesktitle");
  auto calls = calls_of(game);
  // Only the start is fixed: the shown ad comes first, then the scene's ads are destroyed. Calls
  // made by the title scene may follow.
  std::vector<std::string> expected_start = {"interstitial_is_loaded #3 -> yes", "interstitial_show #3",
                                             "banner_destroy #1", "interstitial_destroy #4", "interstitial_destroy #3"};
  // This must stop the test when there are too few calls, because the next line forms begin() + 5,
  // which is only valid with at least five elements.
  ASSERT_GE(calls.size(), expected_start.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 5), expected_start);
  EXPECT_EQ(game.platform().ads().showing_interstitial(), 3) << "the ad stays up over the title";
}

}  // namespace
}  // namespace ads_tests
