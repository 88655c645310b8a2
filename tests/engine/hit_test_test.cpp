// Taps go to the topmost shown object under the point that blocks taps.
#include <gtest/gtest.h>

#include "tests/engine/hook_probe.h"
#include "tests/support/test_game.h"

namespace engine_tests {
namespace {

using testing_support::FixtureContent;
using testing_support::TestGame;

// Back (full screen button), Front overlapping its centre, a hidden Window whose child
// button sits at the top, a Strip clipping its children, a rotated Dial.
constexpr const char* kScene = R"({"objects": [
  {"name": "Hooks", "components": [{"type": "HookProbe", "fields": {"tag": "h"}}]},
  {"name": "Canvas", "stretch": true, "children": [
    {"name": "Back", "stretch": true, "image": {}, "button": [{"op": "HookProbe.Count", "object": "Hooks", "arg": 1}]},
    {"name": "Front", "size": [200, 200], "image": {}, "button": [{"op": "HookProbe.Count", "object": "Hooks", "arg": 2}],
     "children": [{"name": "FrontLabel", "size": [100, 50], "label": {"text": "x", "raycast": true}}]},
    {"name": "Glass", "size": [200, 200], "pos": [0, 400], "image": {"raycast": false}},
    {"name": "Window", "active": false, "stretch": true, "children": [
      {"name": "Close", "size": [100, 100], "pos": [0, 800], "image": {},
       "button": [{"op": "HookProbe.Count", "object": "Hooks", "arg": 3}]}]},
    {"name": "Strip", "size": [400, 200], "pos": [0, -600], "clip": true, "children": [
      {"name": "Inside", "size": [100, 100], "pos": [-100, 0], "image": {},
       "button": [{"op": "HookProbe.Count", "object": "Hooks", "arg": 4}]},
      {"name": "Outside", "size": [100, 100], "pos": [300, 0], "image": {},
       "button": [{"op": "HookProbe.Count", "object": "Hooks", "arg": 5}]}]},
    {"name": "Dial", "size": [400, 40], "pos": [0, -300], "rotation": 90, "image": {},
     "button": [{"op": "HookProbe.Count", "object": "Hooks", "arg": 6}]}
  ]}]})";

// The numbers the probe's Count operation was run with, as "h.Count N", since the last clear.
std::vector<std::string> counts() {
  std::vector<std::string> out;
  // The log can hold other hook events too; rfind with position 0 matches only at the start, which
  // makes it a prefix test.
  for (auto& e : events())
    if (e.rfind("h.Count", 0) == 0) out.push_back(e);
  return out;
}

// Compares the whole list, so a tap that ran two buttons, or one button twice, fails just like one
// that ran the wrong button.
void expect_count(int expected) {
  if (expected == 0) EXPECT_TRUE(counts().empty()) << testing::PrintToString(counts());
  else EXPECT_EQ(counts(), (std::vector<std::string>{"h.Count " + std::to_string(expected)}));
}

// x and y count from the canvas's top left corner with y down, while pos in the scene is an offset
// from the parent's centre with y up: Close at pos (0, 800) lies at (540, 960 - 800) = (540, 160).
struct TapCase {
  const char* name;
  float x, y;
  int expected;  // the number the hit button passes; 0 for none
  bool open_window;
};

class HitTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(HitTest, GoesToTheTopmostShownTarget) {
  const TapCase& c = GetParam();
  FixtureContent content;
  content.scene("taps", kScene);
  TestGame game(content.path());
  game.load("taps");
  if (c.open_window) game.find("Window")->set_active(true);
  // Drops what was logged before the tap, so that only the tap's own operations are counted.
  events().clear();
  game.platform().inject({platform::EventKind::Tap, c.x, c.y});
  game.frames(1);
  expect_count(c.expected);
}

// Strip spans x 340 to 740, so Outside, centred at 840, is cut away and its tap falls through to
// Back. Dial, 400 by 40, is turned a quarter around (540, 1260): it covers y 1060 to 1460 but only
// x 520 to 560, so 150 up hits and 150 to the right misses. FrontLabel blocks taps but has no
// button of its own, so its tap runs Front's.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(TapCase{"Background", 100, 1800, 1, false}, TapCase{"OverlapGoesToFront", 540, 960, 2, false},
                      TapCase{"ChildLabelBubblesToItsButton", 540, 960, 2, false},
                      TapCase{"NonBlockingPictureLetsThrough", 540, 560, 1, false},
                      TapCase{"HiddenParentHidesItsButton", 540, 160, 1, false},
                      TapCase{"ShownWindowTakesTheTap", 540, 160, 3, true},
                      TapCase{"InsideTheClip", 440, 1560, 4, false},
                      TapCase{"ClippedAwayChildIsNotHit", 840, 1560, 1, false},
                      TapCase{"RotatedLongSide", 540, 1260 - 150, 6, false},
                      TapCase{"RotatedShortSideMisses", 540 + 150, 1260, 1, false},
                      TapCase{"OffTheCanvas", -50, -50, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HitTestList, ButtonsListsOnlyWhatATapWouldReach) {
  FixtureContent content;
  content.scene("taps", kScene);
  TestGame game(content.path());
  game.load("taps");
  std::vector<std::string> names;
  for (auto* o : game.engine().tappable_objects()) names.push_back(o->name());
  // The order counts too, and it is the scene's. Close is absent because its parent is hidden,
  // Outside because its x 790 to 890 lies past the strip's edge at 740, and Glass because it has
  // no button. Back stays although others cover parts of it.
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Front", "Inside", "Dial"}));
}

// A full-canvas panel with a veil, sliding in from the right or out to it, and a badge
// drawn above it.
constexpr const char* kSlidingScene = R"({"objects": [
  {"name": "Hooks", "components": [{"type": "HookProbe", "fields": {"tag": "h"}}]},
  {"name": "Canvas", "stretch": true, "children": [
    {"name": "Back", "stretch": true, "image": {}, "button": [{"op": "HookProbe.Count", "object": "Hooks", "arg": 1}]},
    {"name": "Panel", "stretch": true, "pos": [1080, 0], "image": {"tint": [0, 0, 0, 0.5]}, "children": [
      {"name": "PanelButton", "size": [200, 200], "image": {},
       "button": [{"op": "HookProbe.Count", "object": "Hooks", "arg": 2}]}]},
    {"name": "Badge", "size": [100, 100], "pos": [-440, 800], "image": {},
     "button": [{"op": "HookProbe.Count", "object": "Hooks", "arg": 7}]}
  ]}]})";

// from_x and to_x are the panel's offset: 0 covers the canvas, 1080 puts it just past the right
// edge. An expected 0 means the veil took the tap: it has a picture but no button, so nothing is
// counted and Back is not reached.
struct SlideCase {
  const char* name;
  float from_x, to_x;
  int frames_before_tap;
  float x, y;
  int expected;
};

class SlidingPanel : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlidingPanel, TakesTheTapsOfThePlaceItSlidesInto) {
  const SlideCase& c = GetParam();
  FixtureContent content;
  content.scene("slide", kSlidingScene);
  TestGame game(content.path());
  game.load("slide");
  engine::Object* panel = game.find("Panel");
  // Set before the tween is started, because the scene leaves the panel at 1080 and the closing
  // case has to begin at 0.
  panel->local_position.x = c.from_x;
  game.engine().scheduler().tween_position(*panel, {c.to_x, 0, 0}, 0.8f);
  game.frames(c.frames_before_tap);
  events().clear();
  game.platform().inject({platform::EventKind::Tap, c.x, c.y});
  game.frames(1);
  expect_count(c.expected);
}

// In the closing case the panel's left edge has passed x 40 by the tap and its target begins at
// 1080, so Back is reached. Badge stands at (540 - 440, 960 - 800) = (100, 160) and comes after
// Panel in the scene, so it wins even where the panel is heading. Between 1080 and 2160 neither
// end of the slide covers the canvas.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlidingPanel,
    ::testing::Values(
        // Four frames into the slide the panel covers only the right edge; the left is already its.
        SlideCase{"OpeningPanelTakesTapsWhereItIsGoing", 1080, 0, 4, 40, 860, 0},
        SlideCase{"OpenPanelTakesTaps", 1080, 0, 60, 40, 860, 0},
        SlideCase{"ButtonOnThePanelStillWorksWhileItSlides", 1080, 0, 47, 540, 960, 2},
        SlideCase{"WhatIsDrawnAboveThePanelKeepsItsTaps", 1080, 0, 4, 100, 160, 7},
        SlideCase{"ClosingPanelLetsGoOfWhatItHasLeft", 0, 1080, 30, 40, 860, 1},
        SlideCase{"AwayFromThePanelNothingChanges", 1080, 2160, 4, 40, 860, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine_tests
