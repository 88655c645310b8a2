// Window events become the engine's events: taps in canvas units through the letterbox,
// the back key, pause and resume, quit.
#include <SDL.h>

#include "platform/sdl/letterbox.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace sdl_test {
namespace {

using platform::EventKind;
using platform::sdl::Letterbox;

TEST(LetterboxTest, FitsTheCanvasCentredWithBars) {
  struct Case {
    platform::RectPx area;
    float scale, x, y;
  };
  const Case cases[] = {
      {{0, 0, 540, 960}, 0.5f, 0, 0},          // the canvas's own shape
      {{0, 0, 600, 800}, 800.0f / 1920, 75, 0},  // wider: bars left and right
      {{0, 0, 540, 1200}, 0.5f, 0, 120},       // taller: bars above and below
      {{0, 40, 540, 900}, 900.0f / 1920, 270 - 1080 * 900.0f / 1920 / 2, 40},  // inside a safe area
  };
  for (const auto& c : cases) {
    Letterbox b = Letterbox::fit(c.area);
    EXPECT_FLOAT_EQ(b.scale, c.scale);
    EXPECT_NEAR(b.x, c.x, 1e-3);
    EXPECT_NEAR(b.y, c.y, 1e-3);
    auto corner = b.to_canvas(b.x, b.y);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->first, 0, 1e-3);
    auto centre = b.to_canvas(c.area.x + c.area.w / 2, c.area.y + c.area.h / 2);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->first, 540, 0.01);
    EXPECT_NEAR(centre->second, 960, 0.01);
    EXPECT_FALSE(b.to_canvas(b.x - 1, b.y + 10)) << "left of the canvas";
    EXPECT_FALSE(b.to_canvas(b.x + 10, b.y + b.h + 1)) << "below the canvas";
  }
}

class InputTest : public SdlTest {
 protected:
  void push_click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void push_window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  void push_key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  std::vector<platform::Event> drain(platform::sdl::SdlPlatform& p) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window queued
    return p.poll_events();
  }
};

TEST_F(InputTest, ClicksBecomeCanvasTapsAndBarsTakeNone) {
  auto p = open(600, 800);
  ASSERT_TRUE(p);
  drain(*p);
  const float s = 800.0f / 1920;
  struct Case {
    int x, y;
    bool tap;
    float cx, cy;
  };
  const Case cases[] = {
      {300, 400, true, 540, 960},
      {75, 0, true, 0, 0},
      {524, 799, true, (524 - 75) / s, 799 / s},
      {20, 400, false, 0, 0},   // left bar
      {590, 100, false, 0, 0},  // right bar
  };
  for (const auto& c : cases) {
    push_click(c.x, c.y);
    auto events = p->poll_events();
    if (!c.tap) {
      EXPECT_TRUE(events.empty()) << c.x << "," << c.y;
      continue;
    }
    ASSERT_EQ(events.size(), 1u) << c.x << "," << c.y;
    EXPECT_EQ(events[0].kind, EventKind::Tap);
    EXPECT_NEAR(events[0].x, c.cx, 0.5);
    EXPECT_NEAR(events[0].y, c.cy, 0.5);
  }
}

// A held button taps where it went down; moved past a few pixels it drags, in canvas
// units, and its release ends the drag. A button that never moves only taps and lifts.
TEST_F(InputTest, AHeldButtonDragsAndLifts) {
  auto p = open(540, 960);  // half a canvas unit per pixel
  ASSERT_TRUE(p);
  drain(*p);
  auto motion = [](int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  };
  auto release = [] {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
  };
  push_click(270, 480);
  motion(270, 476, SDL_BUTTON_LMASK);  // within the slop: not a drag yet
  motion(270, 430, SDL_BUTTON_LMASK);
  motion(270, 380, SDL_BUTTON_LMASK);
  motion(300, 300, 0);  // no button held: nothing
  release();
  auto events = p->poll_events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, EventKind::Tap);
  EXPECT_TRUE(events[0].held);
  EXPECT_EQ(events[1].kind, EventKind::PointerMove);
  EXPECT_NEAR(events[1].y, 860, 1);
  EXPECT_NEAR(events[1].dy, -100, 1);
  EXPECT_EQ(events[2].kind, EventKind::PointerMove);
  EXPECT_NEAR(events[2].dy, -100, 1);
  EXPECT_EQ(events[3].kind, EventKind::PointerUp);
  // Down and up without a move: a tap, then its lift.
  push_click(100, 100);
  release();
  release();  // a second lift has no pointer to lift
  std::vector<EventKind> kinds;
  for (const auto& ev : p->poll_events()) kinds.push_back(ev.kind);
  EXPECT_EQ(kinds, (std::vector<EventKind>{EventKind::Tap, EventKind::PointerUp}));
}

TEST_F(InputTest, FingersTapOnceAndInjectedEventsComeFirst) {
  auto p = open(540, 1200);  // bars above and below, 120 pixels each
  ASSERT_TRUE(p);
  drain(*p);
  p->inject({EventKind::BackKey});
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.5f;
  SDL_PushEvent(&e);
  auto events = p->poll_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, EventKind::BackKey);
  EXPECT_EQ(events[1].kind, EventKind::Tap);
  EXPECT_NEAR(events[1].x, 540, 1);
  EXPECT_NEAR(events[1].y, 960, 1);
}

TEST_F(InputTest, KeysFocusAndCloseBecomeEscapeBackPauseResumeQuit) {
  auto p = open(540, 960);
  ASSERT_TRUE(p);
  drain(*p);
  push_key(SDLK_ESCAPE);
  push_key(SDLK_AC_BACK);
  push_key(SDLK_a);  // nothing
  push_window(SDL_WINDOWEVENT_FOCUS_LOST);
  push_window(SDL_WINDOWEVENT_MINIMIZED);  // already paused: no second pause
  push_window(SDL_WINDOWEVENT_RESTORED);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  std::vector<EventKind> kinds;
  for (const auto& ev : p->poll_events()) kinds.push_back(ev.kind);
  // Escape is the desktop's own key, not the phone's back key.
  std::vector<EventKind> want{EventKind::EscapeKey, EventKind::BackKey, EventKind::Pause, EventKind::Resume,
                              EventKind::Quit};
  EXPECT_EQ(kinds, want);
}

}  // namespace
}  // namespace sdl_test
