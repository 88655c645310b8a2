// The headless platform's software frame: what a capture of a draw list shows.
#include <gtest/gtest.h>

#include "engine/png.h"
#include "platform/headless/software_frame.h"
#include "tests/support/test_game.h"

namespace shell_tests {
namespace {

using platform::Color;
using platform::DrawItem;
using platform::DrawKind;
using platform::Rect;

// The base of the other item helpers. Places are in canvas units, 1080 x 1920, and tints run from
// 0 to 1.
DrawItem rect(Rect dst, Color tint) {
  DrawItem item;
  item.kind = DrawKind::Rect;
  item.dst = dst;
  item.tint = tint;
  return item;
}

// Rows are stored from the top without padding, three bytes to a pixel. In a picture 108 wide,
// pixel (10, 2) starts at byte (2 * 108 + 10) * 3 = 678. The place is not checked, so probes must
// lie inside the picture.
unsigned at(const platform::RgbImage& img, int x, int y) {
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 3;
  return (unsigned{img.pixels[i]} << 16) | (unsigned{img.pixels[i + 1]} << 8) | unsigned{img.pixels[i + 2]};
}

struct Probe {
  int x, y;
  unsigned rgb;
};

// Items are given in canvas units but probes in pixels of the finished picture, so a probe has to
// allow for the scale and the bars.
struct FrameCase {
  const char* name;
  int width, height;
  std::vector<DrawItem> items;
  std::vector<Probe> probes;
};

class SoftwareFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SoftwareFrame, DrawsTheListAsAScreenWould) {
  platform::SoftwareFrame frame;
  platform::DrawList list;
  list.items = GetParam().items;
  auto img = frame.draw(list, GetParam().width, GetParam().height);
  ASSERT_EQ(img.width, GetParam().width);
  ASSERT_EQ(img.height, GetParam().height);
  // Exactly three bytes per pixel: no alpha channel and no padding at the ends of rows.
  ASSERT_EQ(img.pixels.size(), static_cast<size_t>(img.width * img.height * 3));
  for (const auto& p : GetParam().probes)
    EXPECT_EQ(at(img, p.x, p.y), p.rgb) << GetParam().name << " at " << p.x << "," << p.y << std::hex << " got " << at(img, p.x, p.y);
}

// The clip uses the same units as the item. At a tenth of the size a clip 540 wide ends at pixel
// 54, so pixel 10 is painted and pixel 60 is not.
DrawItem clipped(Rect dst, Color tint, Rect clip) {
  DrawItem item = rect(dst, tint);
  item.has_clip = true;
  item.clip = clip;
  return item;
}

// The turn is about the centre of the rectangle, so dst still describes the item as it lies before
// turning.
DrawItem rotated(Rect dst, Color tint, float degrees) {
  DrawItem item = rect(dst, tint);
  item.rotation_deg = degrees;
  return item;
}

// Measured in screen pixels, not canvas units: on a 1080 x 2340 screen it covers the top left
// quarter, including the part of the upper bar that the canvas never reaches.
DrawItem overlay(Color tint) {
  DrawItem item = rect({0, 0, 540, 1170}, tint);
  item.screen_space = true;
  return item;
}

DrawItem text_item() {
  DrawItem item = rect({0, 0, 1080, 1920}, {1, 1, 1, 1});
  item.kind = DrawKind::Text;
  item.text = "not drawn";
  return item;
}

// The canvas is scaled to fit and centred. At 108 x 192 the scale is 0.1; at 108 x 234 it is still
// 0.1 and (234 - 192) / 2 = 21 rows stay black above and below, so the canvas fills rows 21 to
// 212. Half-transparent blue over red gives 127.5 in both channels, rounded to 0x80. In the
// quarter turn, pixel (40, 96) would be covered if the item still lay flat, from x = 34 to 74.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoftwareFrame,
    ::testing::Values(
        FrameCase{"Empty", 108, 192, {}, {{0, 0, 0x000000}, {107, 191, 0x000000}}},
        FrameCase{"FullCanvasAtTenthScale", 108, 192, {rect({0, 0, 1080, 1920}, {1, 0, 0, 1})},
                  {{0, 0, 0xFF0000}, {107, 191, 0xFF0000}}},
        FrameCase{"LaterItemsOnTopAndAlphaBlends", 108, 192,
                  {rect({0, 0, 1080, 1920}, {1, 0, 0, 1}), rect({0, 0, 540, 960}, {0, 0, 1, 0.5f})},
                  {{10, 10, 0x800080}, {100, 150, 0xFF0000}}},
        FrameCase{"LetterboxedIntoATallScreen", 108, 234, {rect({0, 0, 1080, 1920}, {0, 1, 0, 1})},
                  {{50, 20, 0x000000}, {50, 21, 0x00FF00}, {50, 212, 0x00FF00}, {50, 213, 0x000000}}},
        FrameCase{"ItemsOutsideTheCanvasStayInTheBars", 108, 234, {rect({0, -500, 1080, 3000}, {0, 1, 0, 1})},
                  {{50, 10, 0x000000}, {50, 100, 0x00FF00}}},
        FrameCase{"ClipRectangleCuts", 108, 192, {clipped({0, 0, 1080, 1920}, {1, 1, 1, 1}, {0, 0, 540, 1920})},
                  {{10, 100, 0xFFFFFF}, {60, 100, 0x000000}}},
        FrameCase{"RotatedAQuarterTurn", 108, 192, {rotated({340, 910, 400, 100}, {1, 1, 0, 1}, 90)},
                  // 40 x 10 pixels at this scale, standing up about its centre (54, 96).
                  {{54, 80, 0xFFFF00}, {54, 112, 0xFFFF00}, {40, 96, 0x000000}}},
        FrameCase{"OverlayInScreenPixels", 1080, 2340, {rect({0, 0, 1080, 1920}, {1, 1, 1, 1}), overlay({0, 0, 0, 1})},
                  {{100, 100, 0x000000}, {100, 1000, 0x000000}, {800, 1500, 0xFFFFFF}}},
        FrameCase{"TextIsSkipped", 108, 192, {text_item()}, {{50, 50, 0x000000}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftwareFrame, PicturesAreReadFromTheArtFolderTintedAndCropped) {
  testing_support::TempDir art;
  // A 2 x 1 picture: left red, right blue.
  platform::RgbImage pic{2, 1, {255, 0, 0, 0, 0, 255}};
  // write_png returns an error text, and an empty one means the file was written.
  ASSERT_EQ(engine::write_png(art.path() / "two.png", pic), "");
  platform::SoftwareFrame frame(art.path());
  DrawItem sprite = rect({0, 0, 1080, 1920}, {1, 1, 1, 1});
  sprite.kind = DrawKind::Sprite;
  sprite.picture = "two.png";
  platform::DrawList list;
  list.items = {sprite};
  // The scale is 100 / 1920, which makes the canvas 1080 * 100 / 1920 = 56.25 wide with its middle
  // at x = 50. Pixel 30 therefore falls in the red half, 70 in the blue half and 10 in the left
  // bar.
  auto img = frame.draw(list, 100, 100);  // the canvas is 56 pixels wide in it, from x = 22
  EXPECT_EQ(at(img, 30, 50), 0xFF0000u);
  EXPECT_EQ(at(img, 70, 50), 0x0000FFu);
  EXPECT_EQ(at(img, 10, 50), 0x000000u);
  // Tinted and cropped to its right half (a fill amount of 0.5 from the end).
  list.items[0].tint = {0.5f, 0.5f, 0.5f, 1};
  // The values are left, top, width and height as fractions of the picture. The blue half is
  // stretched over the whole rectangle, so pixel 30, red before, is now blue, and the tint halves
  // 255 to 0x80.
  list.items[0].src_uv = {0.5f, 0, 0.5f, 1};
  img = frame.draw(list, 100, 100);
  EXPECT_EQ(at(img, 30, 50), 0x000080u);
  // A missing picture, or one outside the folder, is not drawn and is reported once.
  list.items[0].picture = "none.png";
  // Copied after the name was changed, so the list holds two sprites that differ only in the
  // picture set on the next line.
  list.items.push_back(list.items[0]);
  list.items[1].picture = "../two.png";
  img = frame.draw(list, 100, 100);
  EXPECT_EQ(at(img, 50, 50), 0x000000u);
  // The names come back in the order in which the items were drawn.
  EXPECT_EQ(frame.missing_pictures(), (std::vector<std::string>{"none.png", "../two.png"}));
}

TEST(SoftwareFrame, EngineTexturesDrawWithTheirTint) {
  platform::SoftwareFrame frame;
  // The texture has to be registered under its number before a frame uses it. One white pixel
  // stretched over the item leaves the colour entirely to the tint, so the black veil at 0.5 turns
  // 255 into 127.5, rounded to 0x80.
  frame.set_texture(3, platform::RgbImage{1, 1, {255, 255, 255}});
  DrawItem veil = rect({0, 0, 1080, 1920}, {0, 0, 0, 0.5f});
  veil.kind = DrawKind::Sprite;
  veil.texture_id = 3;
  platform::DrawList list;
  list.items = {rect({0, 0, 1080, 1920}, {1, 1, 1, 1}), veil};
  auto img = frame.draw(list, 108, 192);
  EXPECT_EQ(at(img, 50, 50), 0x808080u) << "a half-black veil over white";
}

}  // namespace
}  // namespace shell_tests
