// The draw list: what shown objects become, and how fill amounts crop pictures.
#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace engine_tests {
namespace {

using testing_support::FixtureContent;
using testing_support::TestGame;

// Rectangles read x, y, width, height. dst is in canvas units with y downward, src_uv in fractions
// of the picture. Both must shrink together, or the whole picture would be squashed into the
// smaller bar.
struct FillCase {
  const char* name;
  const char* image;  // the image's JSON
  platform::Rect dst, src_uv;
};

class Fill : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fill, CropsThePictureFromOneEdge) {
  FixtureContent content;
  // A 400 x 200 bar centred at canvas (540, 960): x 340..740, y 860..1060.
  content.scene("fill", std::string(R"({"objects": [{"name": "Bar", "size": [400, 200], "image": )") +
                            GetParam().image + "}]}");
  TestGame game(content.path());
  game.load("fill");
  game.frames(1);
  const auto& items = game.platform().last_frame().items;
  // Stops the test when nothing was drawn, because the next lines read items[0].
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].dst, GetParam().dst);
  EXPECT_EQ(items[0].src_uv, GetParam().src_uv);
}

// fill_from_end keeps the opposite edge. RightQuarter keeps 400 * 0.25 = 100 units against the
// right edge at 740, so dst starts at 640 and src_uv at 1 - 0.25 = 0.75. A vertical fill grows
// from the bottom by default, so BottomHalf starts at 860 + 100 = 960. A fill of 3 counts as 1 and
// does not stretch dst past the bar.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fill,
    ::testing::Values(
        FillCase{"Full", R"({"picture": "p.png"})", {340, 860, 400, 200}, {0, 0, 1, 1}},
        FillCase{"LeftQuarter", R"({"picture": "p.png", "fill": 0.25})", {340, 860, 100, 200}, {0, 0, 0.25f, 1}},
        FillCase{"RightQuarter", R"({"picture": "p.png", "fill": 0.25, "fill_from_end": true})", {640, 860, 100, 200},
                 {0.75f, 0, 0.25f, 1}},
        FillCase{"BottomHalf", R"({"picture": "p.png", "fill": 0.5, "fill_method": "vertical"})", {340, 960, 400, 100},
                 {0, 0.5f, 1, 0.5f}},
        FillCase{"TopHalf", R"({"picture": "p.png", "fill": 0.5, "fill_method": "vertical", "fill_from_end": true})",
                 {340, 860, 400, 100}, {0, 0, 1, 0.5f}},
        FillCase{"AboveOneIsFull", R"({"picture": "p.png", "fill": 3})", {340, 860, 400, 200}, {0, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A slider shows its value: filled up to it, with a handle standing on it.
TEST(DrawList, SliderShowsItsFillAndHandleAtTheValue) {
  FixtureContent content;
  // A 400 x 40 track centred at canvas (540, 960): x 340..740, y 940..980.
  content.scene("slider", R"({"objects": [{"name": "Volume", "size": [400, 40], "image": {"tint": [0.5, 0.5, 0.5, 1]},
                                            "slider": {"value": 0.25, "min": 0, "max": 1}}]})");
  TestGame game(content.path());
  game.load("slider");
  // One game runs through all three values, so ending on 0 also shows that the fill drawn for 1
  // goes away again.
  for (float value : {0.25f, 1.0f, 0.0f}) {
    game.find("Volume")->slider->value = value;
    game.frames(1);
    const auto& items = game.platform().last_frame().items;
    ASSERT_GE(items.size(), 2u);
    // Items come in drawing order, track first and handle last, whether or not a fill lies between
    // them.
    const auto& track = items.front();
    const auto& handle = items.back();
    EXPECT_EQ(track.dst, (platform::Rect{340, 940, 400, 40}));
    // The range is 0 to 1, so value is directly the share of the track: 0.25 puts the handle's
    // centre at 340 + 100 = 440.
    float at = 340 + 400 * value;
    EXPECT_FLOAT_EQ(handle.dst.x + handle.dst.w / 2, at) << value;
    EXPECT_GT(handle.dst.h, track.dst.h) << "the handle stands out of the track";
    if (value > 0) {
      ASSERT_EQ(items.size(), 3u);
      EXPECT_EQ(items[1].dst, (platform::Rect{340, 940, 400 * value, 40}));
      EXPECT_NE(items[1].tint, track.tint);
    } else {
      EXPECT_EQ(items.size(), 2u) << "nothing filled at the minimum";
    }
  }
}

// Away has its centre at x 540 + 2500 = 3040, far right of the 1080-wide canvas. Off loses only
// its picture; its label must still come out, which also proves that the scene was drawn at all.
TEST(DrawList, EmptyFillHiddenParentsAndOffCanvasObjectsDrawNothing) {
  FixtureContent content;
  content.scene("none", R"({"objects": [
    {"name": "Empty", "size": [100, 100], "image": {"fill": 0}},
    {"name": "Hidden", "active": false, "children": [{"name": "Child", "size": [100, 100], "image": {}}]},
    {"name": "Away", "size": [100, 100], "pos": [2500, 0], "image": {}},
    {"name": "Off", "size": [100, 100], "image": {"enabled": false}, "label": {"text": "kept"}}]})");
  TestGame game(content.path());
  game.load("none");
  game.frames(1);
  const auto& items = game.platform().last_frame().items;
  ASSERT_EQ(items.size(), 1u);  // only the label of "Off"
  EXPECT_EQ(items[0].kind, platform::DrawKind::Text);
  EXPECT_EQ(items[0].text, "kept");
}

}  // namespace
}  // namespace engine_tests
