// The window platform's frames: held to 60 a second without vsync, the scene switch's
// veil drawn over the whole window, and the machine's language read from its locale.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <utility>

#include <SDL.h>

#include "engine/engine.h"
#include "game/state/fade_manager.h"
#include "platform/sdl/services.h"
#include "tests/game/state/managers_fixture.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace sdl_test {
namespace {

// A frame of one picture over the whole canvas.
platform::DrawList covering_picture(const std::string& picture) {
  platform::DrawList list;
  platform::DrawItem item;
  item.picture = picture;
  item.dst = {0, 0, 1080, 1920};
  list.items.push_back(item);
  return list;
}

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
    double waited = std::accumulate(waits.begin(), waits.end(), 0.0);
    EXPECT_NEAR(waited, s.wait, 1e-9) << "after " << s.work << " s of work";
    waits.clear();
  }
  p->request_quit();
  p->end_frame();
  EXPECT_TRUE(waits.empty()) << "held a frame while quitting";
}

// A window closed (or SIGTERM) while a frame is held ends the wait within a slice of it,
// the quit is still there for the next frame's events, and that frame is not drawn.
TEST_F(SdlTest, AQuitArrivingWhileAFrameIsHeldEndsTheWait) {
  double clock = 0, waited = 0;
  bool close_window = false;
  platform::sdl::SdlOptions o;
  o.clock = [&] { return clock; };
  o.sleep = [&](double s) {
    if (std::exchange(close_window, false)) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    waited += s;
    clock += s;
  };
  o.content_dir = content_.path();
  o.data_dir = data_.path();
  o.echo_log = false;
  o.pace_frames = true;
  std::string error;
  auto p = platform::sdl::SdlPlatform::create(o, &error);
  ASSERT_TRUE(p) << error;
  p->end_frame();
  waited = 0;
  close_window = true;
  p->end_frame();  // a frame of no work: held for 1/60 s unless something ends the wait
  EXPECT_GT(waited, 0);
  EXPECT_LT(waited, 0.25 / 60) << "waited out the frame after the quit came";
  auto events = p->poll_events();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const platform::Event& e) { return e.kind == platform::EventKind::Quit; }));
  // The frame that takes the quit is not drawn: nothing more is shown on the way out.
  long presented = p->frames_presented();
  p->request_quit();
  p->submit(covering_picture("none.png"));
  EXPECT_EQ(p->frames_presented(), presented);
  EXPECT_TRUE(p->pictures().decode_counts().empty());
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
  engine.post([&engine] { game::load_level(engine, "to", 1.0f); });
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

// An idle frame, one that would draw what is on screen already, is neither drawn nor
// presented again; any change to the list, a texture or the window draws anew, and the
// picture on screen stays in the cache through idle frames however many neighbours come.
TEST_F(SdlTest, AFrameLikeTheOneOnScreenIsNeitherDrawnNorPresentedAgain) {
  for (int i = 0; i <= 4; ++i) write_picture(art() / ("v" + std::to_string(i) + ".png"), 1080, 1920, 40, static_cast<std::uint8_t>(i * 50), 90);
  platform::sdl::SdlOptions o;
  o.picture_cache_bytes = 3u * 540 * 960 * 4 + 1000;  // the view and two of its four neighbours
  auto p = open(540, 960, o);
  ASSERT_TRUE(p);
  platform::DrawList idle = covering_picture("v0.png");
  platform::DrawItem label;
  label.kind = platform::DrawKind::Text;
  label.text = "Open";
  label.dst = {100, 100, 400, 100};
  idle.items.push_back(label);
  for (int i = 1; i <= 4; ++i) idle.prefetch.push_back({"v" + std::to_string(i) + ".png"});

  p->submit(idle);
  p->end_frame();
  ASSERT_EQ(p->frames_presented(), 1);
  for (int k = 0; k < 30; ++k) {
    p->submit(idle);
    p->end_frame();
    p->pictures().drain();
  }
  EXPECT_EQ(p->frames_presented(), 1) << "idle frames were presented";
  EXPECT_TRUE(p->pictures().holds("v0.png")) << "the picture on screen was evicted while idle";
  EXPECT_EQ(p->pictures().stats().loads, 1);
  auto shot = p->capture_screen();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(pixel_at(*shot, 270, 700), {40, 0, 90}, 3)) << pixel_at(*shot, 270, 700);

  struct Change {
    const char* what;
    std::function<void(platform::DrawList&)> edit;
  };
  const Change changes[] = {
      {"a tint", [](platform::DrawList& l) { l.items[0].tint.r = 0.5f; }},
      {"a move", [](platform::DrawList& l) { l.items[1].dst.x += 1; }},
      {"a text", [](platform::DrawList& l) { l.items[1].text = "Shut"; }},
      {"an item more", [](platform::DrawList& l) { l.items.push_back(l.items[1]); }},
      {"another picture", [](platform::DrawList& l) { l.items[0].picture = "v1.png"; }},
  };
  for (const auto& c : changes) {
    platform::DrawList changed = idle;
    c.edit(changed);
    long before = p->frames_presented();
    p->submit(changed);
    p->end_frame();
    EXPECT_EQ(p->frames_presented(), before + 1) << c.what << " was not drawn";
    p->submit(idle);
    p->end_frame();
    EXPECT_EQ(p->frames_presented(), before + 2) << "the frame after " << c.what << " was not drawn back";
  }
  // What the list names stays but is no longer the same: an engine texture refilled,
  // and the window uncovered.
  long before = p->frames_presented();
  platform::RgbImage image;
  image.width = image.height = 2;
  image.pixels.assign(12, 200);
  p->upload_texture(7, image);
  p->submit(idle);
  p->end_frame();
  EXPECT_EQ(p->frames_presented(), before + 1) << "a refilled texture was not drawn";
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&exposed);
  p->poll_events();
  p->submit(idle);
  p->end_frame();
  EXPECT_EQ(p->frames_presented(), before + 2) << "an uncovered window was not drawn";
}

// Under an opaque veil over the whole window (a scene switch at its darkest) nothing is
// drawn, so that frame decodes nothing; what it hides is decoded ahead for the frame the
// veil lifts. A veil that lets anything through hides nothing.
TEST_F(SdlTest, PicturesUnderAnOpaqueVeilAreDecodedAheadNotOnItsFrame) {
  write_picture(art() / "room.png", 1080, 1920, 200, 120, 40);
  write_picture(art() / "black.png", 16, 16, 0, 0, 0);
  write_picture(art() / "black_alpha.png", 16, 16, 0, 0, 0, 254);
  platform::RgbImage black;
  black.width = black.height = 2;
  black.pixels.assign(12, 0);
  struct Case {
    const char* what;
    float alpha, width, rotation;
    bool decoded_on_the_frame;
    const char* picture = "";  // the veil: this picture, else an engine texture
  } cases[] = {
      {"opaque over the window", 1, 540, 0, false},
      {"see-through", 0.6f, 540, 0, true},
      {"over half the window", 1, 270, 0, true},
      {"turned", 1, 540, 10, true},
      {"a picture without alpha over the window", 1, 540, 0, false, "black.png"},
      {"a picture with alpha over the window", 1, 540, 0, true, "black_alpha.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = open(540, 960);
    ASSERT_TRUE(p);
    p->upload_texture(3, black);
    platform::DrawList list = covering_picture("room.png");
    platform::DrawItem veil;
    veil.texture_id = *c.picture ? -1 : 3;
    veil.picture = c.picture;
    veil.screen_space = true;
    veil.dst = {0, 0, c.width, 960};
    veil.rotation_deg = c.rotation;
    veil.tint = {0, 0, 0, c.alpha};
    list.items.push_back(veil);
    p->submit(list);
    EXPECT_EQ(p->pictures().decode_counts().count("room.png"), c.decoded_on_the_frame ? 1u : 0u);
    if (c.decoded_on_the_frame) continue;
    auto shot = p->capture_screen();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(near(pixel_at(*shot, 270, 480), {0, 0, 0}, 2)) << pixel_at(*shot, 270, 480);
    p->pictures().drain();
    list.items[1].tint.a = 0.5f;  // the veil lifting
    long loads = p->pictures().stats().loads;
    p->submit(list);
    p->submit(list);
    EXPECT_EQ(p->pictures().stats().loads, loads) << "the frame the veil lifts decoded the room";
    shot = p->capture_screen();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(near(pixel_at(*shot, 270, 480), {100, 60, 20}, 4)) << pixel_at(*shot, 270, 480);
  }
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
