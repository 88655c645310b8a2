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
  events().clear();
  game.platform().inject({platform::EventKind::Tap, c.x, c.y});
  game.frames(1);
  std::vector<std::string> counts;
  for (auto& e : events())
    if (e.rfind("h.Count", 0) == 0) counts.push_back(e);
  if (c.expected == 0) EXPECT_TRUE(counts.empty()) << testing::PrintToString(counts);
  else EXPECT_EQ(counts, (std::vector<std::string>{"h.Count " + std::to_string(c.expected)}));
}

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
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Front", "Inside", "Dial"}));
}

}  // namespace
}  // namespace engine_tests
