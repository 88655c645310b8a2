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
       3, 1, {0, 2, 2, 2}},
      {"a button everywhere that shows view 1, first run on view 1",
       room({{1, with(endings(), {button("Right", "MovesVesk.STAGE002")})}, {2, nlohmann::json::array()}},
            nlohmann::json::array({button("Home", "MovesVesk.STAGE001")})),
       2, 0, {0, 1, 1, 1}},
      {"a button everywhere that does nothing, so keeps the view",
       room({{1, with(endings(), {button("Right", "MovesVesk.STAGE002")})}, {2, nlohmann::json::array()}},
            nlohmann::json::array({button("Home", "MovesVesk.Idou11vesk")})),
       2, 1, {0, 1, 1, 1}},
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
    // The state-by-state search comes to the same verdict.
    auto report = explorer.explore();
    ASSERT_TRUE(report.complete);
    EXPECT_EQ(static_cast<double>(report.dead_ends.size()) > 0, v.dead_ends > 0);
    EXPECT_EQ(report.ok(), v.ok());
    if (v.dead_end) {
      // The nearest dead end is shown with the taps that reach it.
      EXPECT_EQ(v.dead_end->view, 2);
      EXPECT_EQ(v.dead_end_path.size(), 1u);
      std::ostringstream out;
      checker::print(v, explorer, out);
      EXPECT_NE(out.str().find("nearest: view 2, flags: none\n    reached by: MovesVesk.STAGE002"), std::string::npos)
          << out.str();
      EXPECT_NE(out.str().find("completable: NO"), std::string::npos);
    }
  }
}

TEST(SymbolicChecker, AClosedUpPageGoesBackToTheViewUnderIt) {
  // Page 0 opens over views 1 and 3 and closes onto the view under it. View 3 has no way
  // on, so it is a dead end, and so is the page over it; the page over view 1 is not.
  nlohmann::json bar = {{"name", "Bar"},
                        {"components", {{{"type", "ItemWakuVesk"}, {"fields", {{"PanelItems", "Canvas/CloseUp/PanelItems"}}}}}},
                        {"children", {button("Close", "ItemWakuVesk.ITEM_CLOSE", "Canvas/Bar")}}};
  FixtureContent content;
  content.scene("veskroom1",
                room({{1, with(endings(), {button("Open", "MovesVesk.ITEM1_1"), button("Down", "MovesVesk.STAGE003")})},
                      {3, nlohmann::json::array({button("Open3", "MovesVesk.ITEM1_1")})}},
                     nlohmann::json::array({bar}), {{0, nlohmann::json::array({button("Turn", "MovesVesk.ITEM1_2")})}}));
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
