// The room controller names the pictures a tap on the current view can show next.
#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace {

std::vector<std::string> prefetched(testing_support::TestGame& game) {
  auto list = game.platform().last_frame().prefetch;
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

}  // namespace
