// The room controller names the pictures a tap on the current view can show next.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "game/rooms/prefetch.h"
#include "game/rooms/views.h"
#include "game/state/strips.h"
#include "tests/support/test_game.h"

namespace {

std::vector<std::string> prefetched(testing_support::TestGame& game) {
  std::vector<std::string> list;
  for (const auto& p : game.platform().last_frame().prefetch) list.push_back(p.picture);
  std::sort(list.begin(), list.end());
  return list;
}

// The picture view N shows, as the scene names it (its render or its placeholder).
std::string picture_of(testing_support::TestGame& game, int n) {
  char path[48];
  std::snprintf(path, sizeof path, "Canvas/PanelRooms/View%03d", n);
  engine::Object* view = game.find(path);
  return view && view->image ? view->image->picture : std::string("(no view ") + path + ")";
}

TEST(Prefetch, ViewsBehindTheCurrentViewsButtonsAreDecodedAhead) {
  testing_support::TestGame game;
  game.load("veskroom1");
  game.frames(1);
  auto first = prefetched(game);
  auto has = [](const std::vector<std::string>& list, const std::string& picture) {
    return std::find(list.begin(), list.end(), picture) != list.end();
  };
  // View 1's arrows and spots: direct views, and every view its movement actions may show.
  for (int n : {3, 41, 25, 65, 2, 100, 102}) EXPECT_TRUE(has(first, picture_of(game, n))) << picture_of(game, n);
  EXPECT_FALSE(has(first, picture_of(game, 1))) << "not the view on screen";

  ASSERT_TRUE(game.call("MovesVesk.STAGE003"));
  game.frames(1);
  auto third = prefetched(game);
  EXPECT_TRUE(has(third, picture_of(game, 1)));
  EXPECT_NE(third, first);
}

// The pictures a frame draws from the content folder.
std::set<std::string> drawn(testing_support::TestGame& game) {
  std::set<std::string> out;
  for (const auto& item : game.platform().last_frame().items)
    if (item.kind == platform::DrawKind::Sprite && item.texture_id < 0 && !item.picture.empty()) out.insert(item.picture);
  return out;
}

// A tap that shows a neighbour must find everything that view draws already decoded:
// its background, and its overlays, props and items lying there. Walked over every view
// the buttons reach from the first, as the room stands at the start.
TEST(Prefetch, EveryPictureTheNextViewDrawsIsNamedAhead) {
  testing_support::TestGame game;
  game.load("veskroom1");
  game.frames(1);
  engine::Object* rooms = game.find("Canvas/PanelRooms");
  ASSERT_NE(rooms, nullptr);
  std::set<int> seen{1};
  std::deque<int> queue{1};
  int checked = 0, with_props = 0;
  while (!queue.empty()) {
    int here = queue.front();
    queue.pop_front();
    const engine::Object* view = rooms->find_child(game::rooms::view_object_name(here));
    ASSERT_NE(view, nullptr) << here;
    for (int next : game::rooms::views_reachable_from(*view)) {
      if (next == here) continue;
      ASSERT_TRUE(game.call("MovesVesk." + game::rooms::stage_op(here)));
      game.frames(1);
      std::set<std::string> on_screen = drawn(game);
      std::map<std::string, platform::PrefetchPicture> named;
      for (const auto& p : game.platform().last_frame().prefetch) named.emplace(p.picture, p);
      ASSERT_TRUE(game.call("MovesVesk." + game::rooms::stage_op(next)));
      game.frames(1);
      int new_pictures = 0;
      for (const auto& item : game.platform().last_frame().items) {
        if (item.kind != platform::DrawKind::Sprite || item.texture_id >= 0 || on_screen.count(item.picture)) continue;
        ++new_pictures;
        auto it = named.find(item.picture);
        ASSERT_NE(it, named.end()) << "view " << here << " to " << next << ": " << item.picture << " is not decoded ahead";
        // Named at the size it is drawn, so that what is decoded ahead is what the tap needs.
        EXPECT_NEAR(it->second.w, item.dst.w / item.src_uv.w, 0.5f) << item.picture;
        EXPECT_NEAR(it->second.h, item.dst.h / item.src_uv.h, 0.5f) << item.picture;
      }
      if (new_pictures > 1) ++with_props;
      ++checked;
      if (seen.insert(next).second) queue.push_back(next);
    }
  }
  // The walk reaches the room, and some of its views draw more than a background.
  EXPECT_GT(seen.size(), 100u);
  EXPECT_GT(with_props, 0) << "no view drew anything over its background";
  EXPECT_GT(checked, 0);
}

// A pickup opens its item's close-up page at once: on every view with a pickup, the page's
// picture is named ahead, at the size the page draws it, before the views' pictures.
TEST(Prefetch, ThePageAPickupOpensIsNamedAhead) {
  testing_support::TestGame game;
  game.load("veskroom1");
  game.frames(1);
  engine::Object* rooms = game.find("Canvas/PanelRooms");
  engine::Object* pages = game.find("Canvas/CloseUp/PanelItems");
  ASSERT_NE(rooms, nullptr);
  ASSERT_NE(pages, nullptr);
  int views_with_pickups = 0;
  for (int here = 1; here <= game::strips::kViewCount; ++here) {
    const engine::Object* view = rooms->find_child(game::rooms::view_object_name(here));
    ASSERT_NE(view, nullptr) << here;
    auto slots = game::rooms::pages_reachable_from(*view);
    if (slots.empty()) continue;
    ++views_with_pickups;
    ASSERT_TRUE(game.call("MovesVesk." + game::rooms::stage_op(here)));
    game.frames(1);
    const auto& named = game.platform().last_frame().prefetch;
    for (int slot : slots) {
      const engine::Object* page = pages->find_child(std::string(game::strips::kPageNames[static_cast<size_t>(slot)]));
      ASSERT_TRUE(page && page->image) << "page slot " << slot;
      auto placed = game.engine().placement(*page);
      ASSERT_TRUE(placed);
      auto it = std::find_if(named.begin(), named.end(), [&](const platform::PrefetchPicture& p) { return p.picture == page->image->picture; });
      ASSERT_NE(it, named.end()) << "view " << here << ": page " << page->name() << " is not decoded ahead";
      EXPECT_NEAR(it->w, placed->w, 0.5f) << page->name();
      EXPECT_LT(it - named.begin(), 8) << "view " << here << ": page " << page->name() << " comes after the views";
    }
  }
  EXPECT_GT(views_with_pickups, 5);
}

}  // namespace
