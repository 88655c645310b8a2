// The offline blinker's schedule, the loading object, the spinner.
#include <set>

#include <gtest/gtest.h>

#include "tests/game/shell/shell_fixture.h"

namespace shell_tests {
namespace {

// An interval that no frame time (a multiple of 1/60 s) meets exactly, so each step's
// "later than" is clear-cut.
constexpr float kInterval = 0.7071f;

class Blinker : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("signs", scene(R"({"name": "on1", "size": [10, 10], "image": {}},
      {"name": "Blinker", "components": [{"type": "NowNetwork", "fields": {"interval": 0.7071}}]})"));
    game.emplace(content.path());
    game->load("signs");
  }
  // Frames (counted from 0) in which the sign switched, over `n` frames.
  std::vector<int> run(int n) {
    std::vector<int> switched;
    for (int k = 0; k < n; ++k) {
      bool before = game->find("on1")->image->enabled;
      game->frames(1);
      if (game->find("on1")->image->enabled != before) switched.push_back(k);
    }
    return switched;
  }
  void offline(bool off) { flags(*game).flags.set(game::Flag::Offline, off); }
  FixtureContent content;
  std::optional<TestGame> game;
};

TEST_F(Blinker, AfterAMinuteOnlineItCatchesUpFrameByFrameThenBlinksOncePerInterval) {
  EXPECT_TRUE(run(3600).empty()) << "online: no blink, and the schedule stays where it was";
  offline(true);
  auto switched = run(60 * 30);
  // Frame k switches while 60 + k/60 > k x interval, i.e. for k < 60 / (0.7071 - 1/60) = 86.9.
  ASSERT_GE(switched.size(), 88u);
  for (int k = 0; k < 87; ++k) ASSERT_EQ(switched[static_cast<size_t>(k)], k);
  EXPECT_GT(switched[87], 87) << "caught up";
  // From then on once per interval: 42 or 43 frames apart (0.7071 s is 42.4 frames).
  for (size_t i = 88; i < switched.size(); ++i) {
    int gap = switched[i] - switched[i - 1];
    EXPECT_TRUE(gap == 42 || gap == 43) << "gap " << gap << " at " << i;
  }
  // Over 30 s the schedule keeps the interval exactly: 87 catch-up steps plus one per
  // interval of the time left after catching up (60 + 87 x 0.7071 = 61.5 s onwards).
  double caught_up_at = 87 * kInterval - 60;  // seconds into the offline stretch
  int expected = 87 + static_cast<int>((30.0 - 1.0 / 60 - caught_up_at) / kInterval) + 1;
  EXPECT_NEAR(static_cast<double>(switched.size()), expected, 1.0);
}

TEST_F(Blinker, BlinksOnlyWhileOfflineAndWaitsForASignToSwitch) {
  offline(true);
  // Fresh schedule: the first frame runs at the creation time itself, which is not later
  // than it; the second frame switches.
  auto switched = run(120);
  ASSERT_FALSE(switched.empty());
  EXPECT_EQ(switched[0], 1);
  offline(false);
  EXPECT_TRUE(run(120).empty());
  // A sign without an image: nothing switches and the schedule waits.
  game->find("on1")->image.reset();
  offline(true);
  game->frames(10);
  game->find("on1")->image = engine::Image{};
  EXPECT_EQ(run(1), std::vector<int>{0}) << "tried again on the next frame";
}

// While offline the sign's picture is named first of those to hold, shown or hidden, at
// the size it is drawn; online it is not named at all.
TEST_F(Blinker, WhileOfflineTheSignsPictureIsHeldThroughItsBlinks) {
  game->find("on1")->image->picture = "shell/on1.png";
  auto first_named = [&] {
    const auto& prefetch = game->engine().last_draw_list().prefetch;
    return prefetch.empty() ? platform::PrefetchPicture{""} : prefetch.front();
  };
  game->frames(2);
  EXPECT_EQ(first_named().picture, "") << "online";
  offline(true);
  std::set<bool> phases;
  for (int k = 0; k < 100; ++k) {
    game->frames(1);
    phases.insert(game->find("on1")->image->enabled);
    EXPECT_EQ(first_named(), (platform::PrefetchPicture{"shell/on1.png", 10, 10})) << "frame " << k;
  }
  EXPECT_EQ(phases.size(), 2u) << "seen both shown and hidden";
}

TEST(Loading, HiddenOnceMoreThanDelTimeHasPassedAndOnEveryLaterFrame) {
  struct Case {
    float del_time;
    int visible_frames;  // frames after which it is still shown
  };
  // 0: hidden on the first frame; 0.51 s: 30 frames (0.5 s) are not enough, 31 are.
  for (Case c : {Case{0, 0}, Case{0.51f, 30}}) {
    SCOPED_TRACE(c.del_time);
    FixtureContent content;
    content.scene("loading", scene(R"({"name": "NowLoading", "size": [10, 10], "image": {}},
      {"name": "Loader", "components": [{"type": "nowload", "fields": {"Del_time": )" + std::to_string(c.del_time) + "}}]}"));
    TestGame g(content.path());
    g.load("loading");
    g.frames(c.visible_frames);
    EXPECT_TRUE(g.find("NowLoading")->active_self());
    g.frames(1);
    EXPECT_FALSE(g.find("NowLoading")->active_self());
    g.find("NowLoading")->set_active(true);
    g.frames(1);
    EXPECT_FALSE(g.find("NowLoading")->active_self()) << "hidden again";
  }
}

TEST(Loading, WithoutItsLoadingObjectItHidesNothingElse) {
  FixtureContent content;
  content.scene("loading", scene(R"({"name": "Loader", "components": [{"type": "nowload"}]},
    {"name": "Other", "size": [10, 10], "image": {}})"));
  TestGame g(content.path());
  g.load("loading");
  g.frames(5);
  EXPECT_TRUE(g.find("Other")->active_self());
  EXPECT_TRUE(g.find("Loader")->active_self());
  EXPECT_EQ(g.log(), std::vector<std::string>{});
}

// The loading object destroyed before its time: the component keeps running and leaves
// what is gone alone (under the sanitizers a touch of the freed object fails here).
TEST(Loading, ALoadingObjectDestroyedBeforeItsTimeIsLeftAlone) {
  FixtureContent content;
  content.scene("loading", scene(R"({"name": "NowLoading", "size": [10, 10], "image": {}},
    {"name": "Loader", "components": [{"type": "nowload", "fields": {"Del_time": 0.5}}]})"));
  TestGame g(content.path());
  g.load("loading");
  g.frames(2);
  g.engine().scene().destroy(g.find("NowLoading"));
  g.frames(60);
  EXPECT_EQ(g.find("NowLoading"), nullptr);
  EXPECT_NE(g.find("Loader"), nullptr);
  EXPECT_EQ(g.log(), std::vector<std::string>{});
}

TEST(Spinner, TurnsCounterClockwiseAtEightyDegreesPerSecond) {
  FixtureContent content;
  content.scene("spin", scene(R"({"name": "Icon", "size": [10, 10], "image": {}, "components": [{"type": "load_icon"}]})"));
  TestGame g(content.path());
  g.load("spin");
  for (auto [frames, degrees] : {std::pair{30, 40.0f}, std::pair{30, 80.0f}, std::pair{90, 200.0f}}) {
    g.frames(frames);
    EXPECT_NEAR(g.find("Icon")->rotation, degrees, 0.01f);
  }
  // Counter-clockwise on screen is a negative clockwise angle in the draw list.
  EXPECT_NEAR(g.engine().placement(*g.find("Icon"))->rotation_deg, -200.0f, 0.01f);
}

}  // namespace
}  // namespace shell_tests
