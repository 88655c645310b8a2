// The scene switch: veil opacity frame by frame, the frame of the load, overlapping switches.
#include <cmath>

#include <gtest/gtest.h>

#include "game/state/fade_manager.h"
#include "tests/game/state/managers_fixture.h"
#include "tests/support/test_game.h"

namespace state_tests {
namespace {

using testing_support::FixtureContent;
using testing_support::TestGame;

// The veil as drawn in the last frame: its opacity, or -1 when none is drawn.
float veil(TestGame& game) {
  for (const auto& item : game.platform().last_frame().items)
    if (item.screen_space) return item.tint.a;
  return -1;
}

class Fade : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("from", scene_with_managers());
    content.scene("to", scene_with_managers(R"({"name": "Arrived"})"));
    game.emplace(content.path());
    game->load("from");
  }
  // Starts a switch inside a frame (as a button would) and returns the frame's number.
  long start(float interval, const std::string& scene = "to") {
    long frame = game->engine().frame_count();
    game->engine().post([this, scene, interval] { game::load_level(game->engine(), scene, interval); });
    game->frames(1);
    return frame;
  }
  FixtureContent content;
  std::optional<TestGame> game;
};

struct FadeCase {
  float interval;
  int load_frame;  // frames after the starting one in which the load is requested
  int end_frame;   // frames after the starting one in which the veil is last drawn
};

class FadeTimes : public Fade, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTimes, DarkensLoadsAndBrightens) {
  const auto [interval, load_frame, end_frame] = GetParam();
  start(interval);
  EXPECT_EQ(veil(*game), 0.0f);  // the call itself already draws
  float last = veil(*game);
  int loaded_at = -1;
  for (int k = 1; k <= end_frame + 2; ++k) {
    game->frames(1);
    float a = veil(*game);
    if (loaded_at < 0 && game->engine().scene_name() == "to") loaded_at = k;
    if (k < load_frame) {
      EXPECT_GE(a, last) << "frame " << k;  // darkening
      EXPECT_LT(a, 1.0f + 1e-6f);
    } else if (k == load_frame) {
      EXPECT_EQ(a, 1.0f) << "the fade-in starts black in the frame of the load";
    } else if (k <= end_frame) {
      EXPECT_LE(a, last) << "frame " << k;  // brightening
    } else {
      EXPECT_EQ(a, -1) << "no veil after the switch ends, frame " << k;
    }
    last = a;
  }
  EXPECT_EQ(loaded_at, load_frame);
  EXPECT_NE(game->find("Arrived"), nullptr);
  EXPECT_FALSE(game::FadeManager::Instance(game->engine())->isFading);
}

// 1/60 s frames summed in 32-bit floats: t first exceeds 2 after 121 steps and 3 after 181.
INSTANTIATE_TEST_SUITE_P(Intervals, FadeTimes,
                         ::testing::Values(FadeCase{0, 1, 1}, FadeCase{2, 121, 241}, FadeCase{3, 181, 361}));

TEST_F(Fade, TheVeilCoversTheWholeScreenWhateverItsSize) {
  platform::ScreenInfo screen;
  screen.width = 720;
  screen.height = 1600;
  game->platform().set_screen(screen);
  start(1);
  for (const auto& item : game->platform().last_frame().items)
    if (item.screen_space) {
      EXPECT_EQ(item.dst, (platform::Rect{0, 0, 720, 1600}));
      EXPECT_EQ(item.tint.r + item.tint.g + item.tint.b, 0.0f);
    }
}

TEST_F(Fade, ASecondSwitchRunsAlongsideAndTheVeilStopsWithTheFirst) {
  start(1, "to");
  game->frames(20);
  start(1, "from");
  bool saw_to = false;
  int frames = 0;
  while (game::FadeManager::Instance(game->engine())->isFading && frames < 400) {
    game->frames(1);
    ++frames;
    saw_to = saw_to || game->engine().scene_name() == "to";
  }
  EXPECT_TRUE(saw_to);
  // The first switch ends about 2 s after it began; the second still runs, undrawn.
  EXPECT_LT(frames, 110);
  game->frames(60);
  EXPECT_EQ(game->engine().scene_name(), "from");
}

TEST_F(Fade, AnUnloadableSceneStillFadesBackIn) {
  start(0.5f, "nowhere");
  game->wait(1.2);
  EXPECT_EQ(game->engine().scene_name(), "from");
  EXPECT_FALSE(game::FadeManager::Instance(game->engine())->isFading);
  EXPECT_EQ(veil(*game), -1);
}

}  // namespace
}  // namespace state_tests
