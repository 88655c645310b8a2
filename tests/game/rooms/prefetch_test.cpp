// The room controller names the pictures a tap on the current view can show next.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace {

std::vector<std::string> prefetched(testing_support::TestGame& game) {
  auto list = game.platform().last_frame().prefetch;
  std::sort(list.begin(), list.end());
  return list;
}

TEST(Prefetch, ViewsBehindTheCurrentViewsButtonsAreDecodedAhead) {
  testing_support::TestGame game;
  game.load("veskroom1");
  game.frames(1);
  auto first = prefetched(game);
  // View 1's arrows and spots: direct views, and every view its movement actions may show.
  for (const char* picture : {"rooms/view003.png", "rooms/view041.png", "rooms/view025.png", "rooms/view065.png",
                              "rooms/view002.png", "rooms/view100.png", "rooms/view102.png"})
    EXPECT_NE(std::find(first.begin(), first.end(), picture), first.end()) << picture;
  EXPECT_EQ(std::find(first.begin(), first.end(), "rooms/view001.png"), first.end()) << "not the view on screen";

  ASSERT_TRUE(game.call("MovesVesk.STAGE003"));
  game.frames(1);
  auto third = prefetched(game);
  EXPECT_NE(std::find(third.begin(), third.end(), "rooms/view001.png"), third.end());
  EXPECT_NE(third, first);
}

}  // namespace
