// Layers hidden under later opaque ones and the holes left in see-through rectangles;
// then a frame of two windows, one over the other, drawn as it looks without them.
#include <gtest/gtest.h>

#include "platform/sdl/occlusion.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace sdl_test {
namespace {

using platform::Rect;
using platform::sdl::Layer;

TEST(Occlusion, OnlyWhatLaterOpaqueLayersCoverWhollyIsHidden) {
  const Rect card{100, 100, 400, 600};
  struct Case {
    const char* what;
    std::vector<Layer> layers;
    std::vector<bool> hidden;
  } cases[] = {
      {"inside a later opaque card", {{Rect{200, 200, 100, 100}, std::nullopt}, {card, card}}, {true, false}},
      {"the card's own size: its edges may show", {{card, card}, {card, card}}, {false, false}},
      {"a pixel past the card", {{Rect{100, 200, 100, 100}, std::nullopt}, {card, card}}, {false, false}},
      {"under a see-through card", {{Rect{200, 200, 100, 100}, std::nullopt}, {card, std::nullopt}}, {false, false}},
      {"over the card", {{card, card}, {Rect{200, 200, 100, 100}, std::nullopt}}, {false, false}},
      {"unknown reach (a text without a clip)", {{std::nullopt, std::nullopt}, {card, card}}, {false, false}},
      {"under a card that is itself hidden",
       {{Rect{200, 200, 50, 50}, std::nullopt}, {Rect{150, 150, 200, 200}, Rect{150, 150, 200, 200}}, {card, card}},
       {true, true, false}},
      {"two cards side by side cover nothing between them wholly",
       {{Rect{90, 200, 30, 30}, std::nullopt}, {Rect{0, 0, 100, 800}, Rect{0, 0, 100, 800}}, {card, card}},
       {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto o = platform::sdl::occlude(c.layers);
    EXPECT_EQ(o.hidden, c.hidden);
  }
}

TEST(Occlusion, AScreenDimmingKeepsOnlyTheBandsAroundTheCardOverIt) {
  const Rect screen{0, 0, 540, 960}, card{45, 130, 450, 700};
  auto o = platform::sdl::occlude({{screen, std::nullopt}, {card, card}});
  ASSERT_TRUE(o.hole[0]);
  EXPECT_FALSE(o.hole[1]);
  const Rect hole = *o.hole[0];
  EXPECT_EQ(hole, (Rect{46, 131, 448, 698})) << "the hole is the card less a pixel all round";
  auto parts = platform::sdl::around(screen, hole);
  ASSERT_EQ(parts.size(), 4u);
  // Every pixel of the screen outside the hole is in exactly one part; none inside it.
  for (float y = 0.5f; y < 960; y += 7)
    for (float x = 0.5f; x < 540; x += 7) {
      int in = 0;
      for (const Rect& p : parts) in += p.contains(x, y);
      EXPECT_EQ(in, hole.contains(x, y) ? 0 : 1) << x << "," << y;
    }
  EXPECT_EQ(platform::sdl::around(Rect{0, 0, 40, 40}, hole), (std::vector<Rect>{{0, 0, 40, 40}})) << "apart from the hole";
  EXPECT_TRUE(platform::sdl::around(Rect{200, 200, 40, 40}, hole).empty()) << "inside the hole";
}

// Two windows, the second over the first: each dims the room and shows a card with a
// picture on it. What the second card hides is not decoded for the frame, and the screen
// is as it would be with everything drawn: the room dimmed twice right up to the card.
TEST_F(SdlTest, AWindowUnderAnotherIsNotDecodedNorDrawnAndTheDimmingReachesTheCard) {
  write_picture(art() / "room.png", 540, 960, 200, 200, 200);
  write_picture(art() / "card.png", 450, 700, 20, 60, 160);
  write_picture(art() / "under.png", 100, 100, 250, 0, 0);
  write_picture(art() / "over.png", 100, 100, 0, 250, 0);
  auto p = open(540, 960);
  ASSERT_TRUE(p);
  platform::DrawList list;
  auto sprite = [&](const std::string& picture, Rect dst) {
    platform::DrawItem item;
    item.picture = picture;
    item.dst = dst;
    list.items.push_back(item);
  };
  auto window = [&](const std::string& picture) {
    platform::DrawItem dim;
    dim.kind = platform::DrawKind::Rect;
    dim.dst = {0, 0, 1080, 1920};
    dim.tint = {0, 0, 0, 0.5f};
    list.items.push_back(dim);
    sprite("card.png", {90, 260, 900, 1400});
    sprite(picture, {400, 800, 200, 200});
  };
  sprite("room.png", {0, 0, 1080, 1920});
  window("under.png");
  window("over.png");
  p->submit(list);
  EXPECT_EQ(p->pictures().decode_counts().count("under.png"), 0u) << "the hidden window's picture was decoded";
  auto shot = p->capture_screen();
  ASSERT_TRUE(shot);
  // The card spans output pixels 45..494 x 130..829.
  const struct {
    int x, y;
    Pixel want;
  } probes[] = {{10, 10, {50, 50, 50}},   {44, 480, {50, 50, 50}}, {495, 480, {50, 50, 50}}, {270, 129, {50, 50, 50}},
                {270, 830, {50, 50, 50}}, {45, 480, {20, 60, 160}}, {494, 480, {20, 60, 160}}, {270, 130, {20, 60, 160}},
                {270, 829, {20, 60, 160}}, {250, 450, {0, 250, 0}}};
  for (const auto& pr : probes)
    EXPECT_TRUE(near(pixel_at(*shot, pr.x, pr.y), pr.want, 3)) << pr.x << "," << pr.y << ": " << pixel_at(*shot, pr.x, pr.y);
}

}  // namespace
}  // namespace sdl_test
