// The search by taps run to exhaustion on the small rooms is the oracle of the search over
// sets of flags: both walk the same learned branches, one state at a time and in bulk.
#include <gtest/gtest.h>

#include "tests/support/test_game.h"
#include "tests/tools/checker/fixture_rooms.h"
#include "tools/checker/flag_set_search.h"
#include "tools/checker/tap_search.h"

namespace checker_tests {
namespace {

using testing_support::FixtureContent;

TEST(TapSearch, ToExhaustionAgreesWithTheSearchOverSetsOfFlags) {
  for (const FixtureRoom& c : fixture_rooms()) {
    SCOPED_TRACE(c.name);
    LoadedRoom loaded(c);
    ASSERT_EQ(loaded.error, "");
    checker::Room& room = loaded.room;
    checker::RuleBook book(room);
    checker::FlagSetSearch every(book);
    const checker::Reach reach = every.run(room.new_game());
    checker::TapSearch taps(book, room.new_game());
    const checker::Exhaustive all = taps.exhaust();

    EXPECT_EQ(static_cast<double>(all.states), reach.states);
    EXPECT_EQ(static_cast<double>(all.flag_sets), reach.flag_sets);
    EXPECT_EQ(all.positions, reach.positions);
    EXPECT_EQ(static_cast<double>(all.dead_ends), reach.dead_ends);
    EXPECT_EQ(all.states, taps.states());
    // And both what the room is known to hold.
    EXPECT_EQ(reach.states, c.states);
    EXPECT_EQ(reach.dead_ends, c.dead_ends);
    for (int e = 1; e <= 3; ++e) {
      ASSERT_EQ(static_cast<bool>(all.fewest[e]), c.taps[e] > 0) << "ending " << e;
      if (all.fewest[e]) {
        EXPECT_EQ(all.fewest[e]->size(), c.taps[e]) << "ending " << e;
      }
    }
    ASSERT_EQ(static_cast<bool>(all.nearest_dead_end), c.dead_ends > 0);
    if (all.nearest_dead_end) {
      EXPECT_TRUE(every.dead(*all.nearest_dead_end)) << checker::describe(*all.nearest_dead_end);
      EXPECT_EQ(all.nearest_dead_end->view, c.dead_view);
      EXPECT_EQ(all.dead_end_taps.size(), c.dead_taps);
      // The nearest found by taps through the other search's dead ends is the same one.
      checker::TapSearch again(book, room.new_game());
      auto near = again.nearest([&](const checker::State& st) { return every.dead(st); }, 1000);
      ASSERT_TRUE(near);
      EXPECT_EQ(near->first, *all.nearest_dead_end);
      EXPECT_EQ(near->second, all.dead_end_taps);
    }
  }
}

TEST(TapSearch, StopsAtTheEndingsAndLooksForADeadEndNoFartherThanAsked) {
  // Three views in a row, each one tap on; the endings are on view 3, and view 4 past it
  // leads nowhere.
  FixtureContent content;
  content.scene("veskroom1", room({{1, nlohmann::json::array({button("On", "MovesVesk.STAGE002")})},
                                   {2, nlohmann::json::array({button("On2", "MovesVesk.STAGE003")})},
                                   {3, with(endings(), {button("On3", "MovesVesk.STAGE004")})},
                                   {4, nlohmann::json::array()}}));
  checker::Room room;
  ASSERT_EQ(room.load(content.path()), "");
  checker::RuleBook book(room);
  checker::TapSearch taps(book, room.new_game());
  const auto fewest = taps.fewest_taps();
  for (int e = 1; e <= 3; ++e) {
    ASSERT_TRUE(fewest[e]);
    EXPECT_EQ(room.moves()[static_cast<size_t>(fewest[e]->back())].ending, e);
    EXPECT_EQ(fewest[e]->size(), 3u);
  }
  // View 3 was reached, not passed on: view 4 is not known yet.
  EXPECT_EQ(taps.states(), 3u);
  EXPECT_EQ(taps.depth(), 1u);
  auto at_view4 = [](const checker::State& st) { return st.view == 4; };
  EXPECT_FALSE(taps.nearest(at_view4, 3));
  auto near = taps.nearest(at_view4, 4);
  ASSERT_TRUE(near);
  EXPECT_EQ(near->second.size(), 3u);
  EXPECT_EQ(taps.states(), 4u);
}

}  // namespace
}  // namespace checker_tests
