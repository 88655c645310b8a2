// Every spot of every view of the room, on the phone the game is made for: none lies under
// a shell control or a banner, none is smaller than a fingertip's tap target, and none
// overlaps another unless it lies wholly on it (a box on its table takes the taps there).
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/state/flag_stores.h"
#include "game/state/strips.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

// 1080 x 1920 pixels at 2.625 pixels per unit: the canvas is drawn one pixel a unit.
constexpr float kDensity = 2.625f;
// The smallest target a finger hits reliably: 44 units a side (about 7 mm on this phone;
// the common touch guidelines ask 44 to 48).
constexpr float kMinTap = 44 * kDensity;

struct Spot {
  std::string path;
  platform::Rect rect;
};

bool overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const platform::Rect& inner, const platform::Rect& outer) {
  return outer.x <= inner.x && outer.y <= inner.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Two spots share taps without one lying on the other (two equal rectangles do too).
bool clash(const platform::Rect& a, const platform::Rect& b) {
  bool same = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  return overlap(a, b) && (same || !(inside(a, b) || inside(b, a)));
}

std::string text(const platform::Rect& r) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.0f-%.0f x %.0f-%.0f", r.x, r.x + r.w, r.y, r.y + r.h);
  return buf;
}

// The banners on screen, in canvas units (the canvas fills the 1080-pixel-wide screen).
std::vector<Spot> banners(TestGame& game) {
  std::vector<Spot> out;
  auto& ads = game.platform().ads();
  auto screen = game.platform().screen();
  float scale = std::min(screen.width / engine::kCanvasWidth, screen.height / engine::kCanvasHeight);
  float ox = (screen.width - engine::kCanvasWidth * scale) / 2, oy = (screen.height - engine::kCanvasHeight * scale) / 2;
  for (const auto& [handle, ad] : ads.ads()) {
    if (ad.kind != platform::RecordingAdLayer::Kind::Banner || !ads.banner_visible(handle)) continue;
    float w = ad.size.width * kDensity, h = ad.size.height * kDensity;
    float x = (screen.width - w) / 2, y = ad.position == platform::AdPosition::Top ? 0 : screen.height - h;
    out.push_back({"banner", {(x - ox) / scale, (y - oy) / scale, w / scale, h / scale}});
  }
  return out;
}

TEST(RoomSpots, NoneIsCoveredOrTooSmallToTap) {
  platform::HeadlessOptions phone;
  phone.screen.dpi_scale = kDensity;
  TestGame game(std::nullopt, std::nullopt, phone);
  game.load("vesktitle");
  game.frames(1);
  // The greeting windows closed, as after the first minute of play.
  auto* flags = game::veskFlagManager::Instance(game.engine());
  flags->flags.set(game::Flag::StoryClosed, true);
  flags->flags.set(game::Flag::HowtoClosed, true);
  game.load("veskroom1");
  game.wait(1.0);  // banners load

  std::vector<std::string> faults;
  int menu_seen = 0, banners_seen = 0;
  for (int view = 1; view <= game::strips::kViewCount; ++view) {
    char op[32], prefix[48];
    std::snprintf(op, sizeof op, "MovesVesk.STAGE%03d", view);
    std::snprintf(prefix, sizeof prefix, "Canvas/PanelRooms/View%03d/", view);
    ASSERT_TRUE(game.call(op)) << op;
    game.frames(2);
    std::vector<Spot> spots, covers = banners(game);
    banners_seen += static_cast<int>(covers.size());
    for (engine::Object* o : game.engine().tappable_objects()) {
      auto p = game.engine().placement(*o);
      Spot s{o->path(), p->clip.intersect(p->bounds())};
      // A spot is a button of the view itself; the controls inside a lock are the lock's.
      if (s.path.rfind(prefix, 0) == 0) {
        if (s.path.find('/', std::string(prefix).size()) == std::string::npos) spots.push_back(s);
      } else if (s.path.rfind("Canvas/PanelRooms/", 0) != 0) {
        covers.push_back(s);
        menu_seen += s.path == "Canvas/MenuButton";
      }
    }
    for (const Spot& s : spots) {
      if (s.rect.w < kMinTap || s.rect.h < kMinTap)
        faults.push_back(s.path + " (" + text(s.rect) + ") is smaller than " + std::to_string(int(kMinTap)) + " a side");
      for (const Spot& c : covers)
        if (overlap(s.rect, c.rect)) faults.push_back(s.path + " (" + text(s.rect) + ") lies under " + c.path + " (" + text(c.rect) + ")");
    }
    for (size_t i = 0; i < spots.size(); ++i)
      for (size_t j = i + 1; j < spots.size(); ++j)
        if (clash(spots[i].rect, spots[j].rect))
          faults.push_back(spots[i].path + " (" + text(spots[i].rect) + ") overlaps " + spots[j].path + " (" +
                           text(spots[j].rect) + ")");
  }
  // The shell's controls and the banner were there to be checked against.
  EXPECT_EQ(menu_seen, game::strips::kViewCount);
  EXPECT_GT(banners_seen, 0);
  std::string all;
  for (const auto& f : faults) all += "  " + f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " spot faults:\n" << all;
}

}  // namespace
