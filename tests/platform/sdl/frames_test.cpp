// The window platform's frames: held to 60 a second without vsync, the scene switch's
// veil drawn over the whole window, and the machine's language read from its locale.
#include <cstdlib>

#include "engine/engine.h"
#include "game/state/fade_manager.h"
#include "platform/sdl/services.h"
#include "tests/game/state/managers_fixture.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace sdl_test {
namespace {

// Without vsync a frame is held until 1/60 s after the last one ended; a frame that
// took longer, and the frames once quitting, are not held at all.
TEST_F(SdlTest, FramesAreHeldToSixtyASecondWithoutVsync) {
  double clock = 0;
  std::vector<double> waits;
  platform::sdl::SdlOptions o;
  o.clock = [&] { return clock; };
  o.sleep = [&](double s) {
    waits.push_back(s);
    clock += s;
  };
  auto p = open(540, 960, o);
  ASSERT_TRUE(p);
  // open() turns pacing off for the other tests; this one wants it.
  p.reset();
  o.content_dir = content_.path();
  o.data_dir = data_.path();
  o.echo_log = false;
  o.pace_frames = true;
  std::string error;
  p = platform::sdl::SdlPlatform::create(o, &error);
  ASSERT_TRUE(p) << error;
  p->end_frame();  // the first frame ends at 0 (time since the platform was made)
  waits.clear();
  struct Step {
    double work, wait;
  };
  const Step steps[] = {{0.005, 1.0 / 60 - 0.005}, {0.0, 1.0 / 60}, {0.020, 0}, {0.0165, 0}};
  for (const auto& s : steps) {
    clock += s.work;
    p->end_frame();
    double waited = waits.empty() ? 0 : waits.back();
    EXPECT_NEAR(waited, s.wait, 1e-9) << "after " << s.work << " s of work";
    waits.clear();
  }
  p->request_quit();
  p->end_frame();
  EXPECT_TRUE(waits.empty()) << "held a frame while quitting";
}

// The veil of a scene switch covers the window, bars included, darkening as it goes.
TEST_F(SdlTest, TheSwitchsVeilDarkensTheWholeWindow) {
  double clock = 0;
  platform::sdl::SdlOptions o;
  o.clock = [&] { return clock; };
  content_.scene("from", state_tests::scene_with_managers(
                             R"({"name": "Canvas", "stretch": true, "children": [{"name": "White", "stretch": true, "image": {}}]})"));
  content_.scene("to", state_tests::scene_with_managers());
  auto p = open(600, 960, o);  // 30-pixel bars left and right
  ASSERT_TRUE(p);
  engine::Engine engine(*p, content_.path());
  ASSERT_EQ(engine.load_scene_now("from"), "");
  auto frame = [&] {
    clock += 1.0 / 60;
    engine.frame();
  };
  frame();
  auto centre = [&] {
    auto shot = p->capture_screen();
    return shot ? pixel_at(*shot, 300, 480) : Pixel{-1, -1, -1};
  };
  EXPECT_TRUE(near(centre(), {255, 255, 255}, 3)) << centre();
  engine.post([] { game::load_level("to", 1.0f); });
  frame();
  for (int k = 0; k < 30; ++k) frame();
  Pixel half = centre();
  EXPECT_TRUE(near(half, {128, 128, 128}, 20)) << "half way into a 1 s fade: " << half;
  for (int k = 0; k < 29; ++k) frame();
  EXPECT_EQ(engine.scene_name(), "from");
  EXPECT_TRUE(near(centre(), {0, 0, 0}, 6)) << centre();
  auto shot = p->capture_screen();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(pixel_at(*shot, 5, 480), {0, 0, 0}, 2)) << "the bar";
}

// The machine's language from its locale, as SDL reads it, in the game's names.
TEST(MachineLanguage, ComesFromTheLocaleWithTheFallbackForNone) {
  struct Case {
    const char *lang, *want;
  };
  const Case cases[] = {{"ja_JP.UTF-8", "ja"}, {"zh_TW.UTF-8", "zh-Hant"}, {"zh_CN.UTF-8", "zh-Hans"},
                        {"ko_KR", "ko"},       {"C", "en"},               {"POSIX", "en"}};
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) unsetenv(v);
  for (const auto& c : cases) {
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(platform::sdl::preferred_language("en"), c.want) << "LANG=" << c.lang;
  }
  setenv("LANG", "C", 1);
  EXPECT_EQ(platform::sdl::preferred_language("fr"), "fr") << "no language: the fallback";
}

}  // namespace
}  // namespace sdl_test
