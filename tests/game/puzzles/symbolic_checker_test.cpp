// The completability verdict over all states at once, on small rooms: it must agree with
// the state-by-state search, keep the view under a close-up, and open locks.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/game/puzzles/checker_rooms.h"
#include "tests/support/test_game.h"
#include "tools/checker/explorer.h"
#include "tools/checker/symbolic_search.h"

namespace puzzle_tests {
namespace {

using testing_support::FixtureContent;

nlohmann::json endings() {
  return nlohmann::json::array({button("Out1", "MovesVesk.GameEnding1"), button("Out2", "MovesVesk.GameEnding2"),
                                button("Out3", "MovesVesk.GameEnding3")});
}

// The item bar, with only the close-up's Close button on it.
nlohmann::json bar() {
  return {{"name", "Bar"},
          {"components", {{{"type", "ItemWakuVesk"}, {"fields", {{"PanelItems", "Canvas/CloseUp/PanelItems"}}}}}},
          {"children", {button("Close", "ItemWakuVesk.ITEM_CLOSE", "Canvas/Bar")}}};
}

nlohmann::json with(nlohmann::json buttons, std::initializer_list<nlohmann::json> more) {
  for (const auto& b : more) buttons.push_back(b);
  return buttons;
}

TEST(SymbolicChecker, AgreesWithTheStateByStateSearch) {
  struct Case {
    const char* name;
    std::string scene;
    double states;
    double dead_ends;
    std::array<size_t, 4> taps;  // per ending: the fewest taps, 0 when out of reach
    int dead_view = 0;           // the nearest dead end's view, and the taps to it
    size_t dead_taps = 0;
  };
  const Case cases[] = {
      {"a lever opens the way to two endings; the third is on a view no button shows",
       room({{1, nlohmann::json::array({button("Lever", "MovesVesk.Idou09vesk")})},
             {38, {button("Opening", "MovesVesk.Idou11vesk"), button("Back", "MovesVesk.STAGE001")}},
             {40, {button("Out1", "MovesVesk.GameEnding1"), button("Out2", "MovesVesk.GameEnding2"),
                   button("Back40", "MovesVesk.STAGE038")}},
             {2, {button("Out3", "MovesVesk.GameEnding3"), button("Back2", "MovesVesk.STAGE001")}}}),
       4, 0, {0, 3, 3, 0}},
      {"a view with no way back is a dead end",
       room({{1, {button("Right", "MovesVesk.STAGE002"), button("Door", "MovesVesk.STAGE003")}},
             {2, nlohmann::json::array()},
             {3, with(endings(), {button("Back", "MovesVesk.STAGE001")})}}),
       3, 1, {0, 2, 2, 2}, 2, 1},
      {"pulling the lever shuts the way to the endings for good",
       room({{1, {button("Lever", "MovesVesk.Idou09vesk"), button("Place", "MovesVesk.Idou10vesk")}},
             {37, with(endings(), {button("Back", "MovesVesk.STAGE001")})},
             {38, nlohmann::json::array({button("Back38", "MovesVesk.STAGE001")})}}),
       4, 2, {0, 2, 2, 2}, 38, 1},
      {"the endings lie past item 9's pickup, which the other pickup leads back to",
       // Item 9's pickup sets both its flags; item 8's second pickup sets one of them, so
       // its set of flags comes later and can finish only through the earlier one.
       room({{1, {button("Both", "MovesVesk.Item9get1vesk"), button("One", "MovesVesk.Item8get2trum")}},
             {10, endings()},
             {28, nlohmann::json::array({button("Take", "MovesVesk.Item9get1vesk")})}},
            nlohmann::json::array({bar()}), {{25, nlohmann::json::array()}, {22, nlohmann::json::array()}}),
       5, 0, {0, 3, 3, 3}},
      {"a button everywhere that shows view 1, first run on view 1",
       room({{1, with(endings(), {button("Right", "MovesVesk.STAGE002")})}, {2, nlohmann::json::array()}},
            nlohmann::json::array({button("Home", "MovesVesk.STAGE001")})),
       2, 0, {0, 1, 1, 1}},
      {"a button everywhere that does nothing, so keeps the view",
       room({{1, with(endings(), {button("Right", "MovesVesk.STAGE002")})}, {2, nlohmann::json::array()}},
            nlohmann::json::array({button("Home", "MovesVesk.Idou11vesk")})),
       2, 1, {0, 1, 1, 1}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureContent content;
    content.scene("veskroom1", c.scene);
    checker::Explorer explorer;
    ASSERT_EQ(explorer.load(content.path()), "");
    auto v = checker::search(explorer);
    EXPECT_EQ(v.states, c.states);
    EXPECT_EQ(v.dead_ends, c.dead_ends);
    EXPECT_EQ(v.different, 0u);
    EXPECT_GT(v.checked, 0u);
    for (int e = 1; e <= 3; ++e) {
      ASSERT_EQ(static_cast<bool>(v.shortest[e]), c.taps[e] > 0) << "ending " << e;
      if (v.shortest[e]) {
        EXPECT_EQ(v.shortest[e]->size(), c.taps[e]) << "ending " << e;
      }
    }
    EXPECT_EQ(v.ok(), c.dead_ends == 0 && c.taps[1] && c.taps[2] && c.taps[3]);
    // Round by round, one tap each, to the farthest state: the same states and dead ends.
    auto rounds = checker::search(explorer, checker::Scope{false, 1000});
    EXPECT_TRUE(rounds.complete);
    EXPECT_EQ(rounds.states, v.states);
    EXPECT_EQ(rounds.flag_sets, v.flag_sets);
    EXPECT_EQ(rounds.positions, v.positions);
    EXPECT_EQ(rounds.dead_ends, v.dead_ends);
    EXPECT_EQ(rounds.dead_end, v.dead_end);
    // The state-by-state search comes to the same verdict.
    auto report = explorer.explore();
    ASSERT_TRUE(report.complete);
    EXPECT_EQ(static_cast<double>(report.dead_ends.size()) > 0, v.dead_ends > 0);
    EXPECT_EQ(report.ok(), v.ok());
    if (v.dead_end) {
      // The nearest dead end is shown with the taps that reach it.
      EXPECT_TRUE(v.dead_end_nearest);
      EXPECT_EQ(v.dead_end->view, c.dead_view);
      EXPECT_EQ(v.dead_end_path.size(), c.dead_taps);
      std::ostringstream out;
      checker::print(v, explorer, out);
      EXPECT_NE(out.str().find("nearest: " + checker::describe(*v.dead_end) + "\n    reached by:"), std::string::npos)
          << out.str();
      EXPECT_NE(out.str().find("completable: NO"), std::string::npos);
      // Too far to search tap by tap: a dead end still shown, with no taps.
      auto far = checker::search(explorer, checker::Scope{.dead_end_states = 1});
      EXPECT_EQ(far.dead_ends, v.dead_ends);
      ASSERT_TRUE(far.dead_end);
      EXPECT_FALSE(far.dead_end_nearest);
      EXPECT_TRUE(far.dead_end_path.empty());
      std::ostringstream far_out;
      checker::print(far, explorer, far_out);
      EXPECT_NE(far_out.str().find("one with the fewest flags: " + checker::describe(*far.dead_end)), std::string::npos)
          << far_out.str();
    }
  }
}

TEST(SymbolicChecker, AClosedUpPageGoesBackToTheViewUnderIt) {
  // Page 0 opens over views 1 and 3 and closes onto the view under it. View 3 has no way
  // on, so it is a dead end, and so is the page over it; the page over view 1 is not.
  FixtureContent content;
  content.scene("veskroom1",
                room({{1, with(endings(), {button("Open", "MovesVesk.ITEM1_1"), button("Down", "MovesVesk.STAGE003")})},
                      {3, nlohmann::json::array({button("Open3", "MovesVesk.ITEM1_1")})}},
                     nlohmann::json::array({bar()}), {{0, nlohmann::json::array({button("Turn", "MovesVesk.ITEM1_2")})}}));
  checker::Explorer explorer;
  ASSERT_EQ(explorer.load(content.path()), "");
  auto v = checker::search(explorer);
  EXPECT_EQ(v.different, 0u) << (v.problems.empty() ? "" : v.problems[0]);
  // Views 1 and 3, and pages 0 and 1 over each.
  EXPECT_EQ(v.states, 6);
  EXPECT_EQ(v.positions, 6u);
  EXPECT_EQ(v.dead_ends, 3);
  ASSERT_TRUE(v.dead_end);
  EXPECT_EQ(v.dead_end->view, 3);
  EXPECT_EQ(v.dead_end->page, -1);
  EXPECT_FALSE(v.ok());
}

TEST(SymbolicChecker, OpensALockWithItsConfiguredAnswer) {
  nlohmann::json lock = lock1();
  nlohmann::json answers = lock_answers();
  for (bool configured : {true, false}) {
    SCOPED_TRACE(configured ? "answers configured" : "no answers");
    FixtureContent content;
    content.scene("veskroom1", room({{5, with(endings(), {button("Back", "MovesVesk.STAGE001")})}},
                                    nlohmann::json::array({lock})));
    content.settings((configured ? nlohmann::json{{"locks", answers}} : nlohmann::json::object()).dump());
    checker::Explorer explorer;
    ASSERT_EQ(explorer.load(content.path()), "");
    auto v = checker::search(explorer);
    EXPECT_EQ(v.ok(), configured);
    ASSERT_EQ(static_cast<bool>(v.shortest[1]), configured);
    if (configured) {
      EXPECT_EQ(explorer.script(*v.shortest[1]),
                "# Veskbox1Answer.AnswerButton\ntap Canvas/Veskbox1Answer/B1\ntap Canvas/Veskbox1Answer/B3\n"
                "tap Canvas/Veskbox1Answer/B3\ntap Canvas/Veskbox1Answer/B4\ntap Canvas/Veskbox1Answer/Answer\n"
                "# MovesVesk.GameEnding1\ntap Canvas/PanelRooms/View005/Out1\n");
    }
  }
}

}  // namespace
}  // namespace puzzle_tests
