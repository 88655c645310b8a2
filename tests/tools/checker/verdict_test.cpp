// The verdict on the small rooms: the fewest taps, the dead ends with the taps to the
// nearest, the confirmation of what was learned, and the report as printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/support/test_game.h"
#include "tests/tools/checker/fixture_rooms.h"
#include "tools/checker/verdict.h"

namespace checker_tests {
namespace {

using testing_support::FixtureContent;

std::string printed(const checker::Verdict& v, const checker::Room& room) {
  std::ostringstream out;
  checker::print(v, room, out);
  return out.str();
}

TEST(Verdict, FindsTheEndingsAndDeadEndsOfEachRoom) {
  for (const FixtureRoom& c : fixture_rooms()) {
    SCOPED_TRACE(c.name);
    LoadedRoom loaded(c);
    ASSERT_EQ(loaded.error, "");
    checker::Room& room = loaded.room;
    const auto v = checker::check(room);
    ASSERT_TRUE(v.complete);
    EXPECT_EQ(v.states, c.states);
    EXPECT_EQ(v.dead_ends, c.dead_ends);
    EXPECT_EQ(v.different, 0u) << (v.problems.empty() ? "" : v.problems[0]);
    EXPECT_GT(v.checked, 0u);
    for (int e = 1; e <= 3; ++e) {
      ASSERT_EQ(static_cast<bool>(v.shortest[e]), c.taps[e] > 0) << "ending " << e;
      if (v.shortest[e]) {
        EXPECT_EQ(v.shortest[e]->size(), c.taps[e]) << "ending " << e;
      }
    }
    const bool all = c.taps[1] && c.taps[2] && c.taps[3];
    EXPECT_EQ(v.ok(), c.dead_ends == 0 && all);
    EXPECT_NE(printed(v, room).find(v.ok() ? "completable: yes\n" : "completable: NO\n"), std::string::npos);

    // The endings only: the same fewest taps, and no word on dead ends.
    const auto quick = checker::check(room, checker::Scope{.endings_only = true});
    EXPECT_FALSE(quick.complete);
    EXPECT_FALSE(quick.ok());
    EXPECT_EQ(quick.endings_ok(), all);
    for (int e = 1; e <= 3; ++e) EXPECT_EQ(quick.shortest[e], v.shortest[e]) << "ending " << e;
    EXPECT_NE(printed(quick, room).find("dead ends: NOT CHECKED"), std::string::npos);
    EXPECT_NE(printed(quick, room).find(all ? "endings reachable: yes\n" : "endings reachable: NO\n"), std::string::npos);

    if (!c.dead_ends) continue;
    // The nearest dead end is shown with the taps that reach it.
    ASSERT_TRUE(v.dead_end);
    EXPECT_TRUE(v.dead_end_nearest);
    EXPECT_EQ(v.dead_end->view, c.dead_view);
    EXPECT_EQ(v.dead_end_path.size(), c.dead_taps);
    EXPECT_NE(printed(v, room).find("nearest: " + checker::describe(*v.dead_end) + "\n    reached by:"), std::string::npos)
        << printed(v, room);
    // Too far to search tap by tap: a dead end still shown, with no taps.
    const auto far = checker::check(room, checker::Scope{.dead_end_states = 0});
    EXPECT_EQ(far.dead_ends, v.dead_ends);
    ASSERT_TRUE(far.dead_end);
    EXPECT_FALSE(far.dead_end_nearest);
    EXPECT_TRUE(far.dead_end_path.empty());
    EXPECT_NE(printed(far, room).find("one with the fewest flags: " + checker::describe(*far.dead_end)), std::string::npos)
        << printed(far, room);
  }
}

TEST(Verdict, ReportsADeadEndTheEndingsOutOfReachAndTheIdleOperations) {
  // View 2 has no way back: once there, nothing finishes. Only ending 1 is in the room.
  FixtureContent content;
  content.scene("veskroom1", room({{1, {button("Right", "MovesVesk.STAGE002"), button("Door", "MovesVesk.STAGE003")}},
                                   {2, nlohmann::json::array()},
                                   {3, {button("Out1", "MovesVesk.GameEnding1"), button("Back", "MovesVesk.STAGE001")}}}));
  checker::Room room;
  ASSERT_EQ(room.load(content.path()), "");
  const auto v = checker::check(room);
  EXPECT_FALSE(v.ok());
  EXPECT_EQ(v.dead_ends, 1);
  ASSERT_TRUE(v.shortest[1]);
  EXPECT_FALSE(v.shortest[2]);
  const std::string out = printed(v, room);
  for (const char* line : {"dead ends (states from which no ending can be reached): 1\n",
                           "  nearest: view 2, flags: none\n    reached by: MovesVesk.STAGE002\n",
                           "ending 1: reachable, fewest taps 2: MovesVesk.STAGE003 MovesVesk.GameEnding1\n",
                           "ending 2: NOT REACHABLE", "completable: NO\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
  // The endings no button offers, among the operations of the tables.
  for (const char* op : {"MovesVesk.GameEnding2", "MovesVesk.GameEnding3"})
    EXPECT_NE(std::find(v.use.never_offered.begin(), v.use.never_offered.end(), op), v.use.never_offered.end()) << op;
  EXPECT_EQ(std::find(v.use.never_offered.begin(), v.use.never_offered.end(), "MovesVesk.GameEnding1"),
            v.use.never_offered.end());
}

TEST(Verdict, NamesTheFlagsOfADeadEnd) {
  // The lever's view leads nowhere: the dead end holds the lever's flag.
  FixtureContent content;
  content.scene("veskroom1", room({{1, with(endings(), {button("Lever", "MovesVesk.Idou09vesk")})},
                                   {38, nlohmann::json::array()}}));
  checker::Room room;
  ASSERT_EQ(room.load(content.path()), "");
  const std::string out = printed(checker::check(room), room);
  EXPECT_NE(out.find("nearest: view 38, flags: Idou09Done(111)\n    reached by: MovesVesk.Idou09vesk\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace checker_tests
