// The completability checker on small rooms of its own: one that can be finished, one
// with a dead end and an ending out of reach, and one whose way out is a lock.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/puzzles/checker_rooms.h"
#include "tests/support/test_game.h"
#include "tools/checker/explorer.h"

namespace puzzle_tests {
namespace {

using testing_support::FixtureContent;

TEST(Checker, FindsEveryEndingAndTheShortestWayToEach) {
  FixtureContent content;
  // The lever (Idou09vesk) shows view 38 and opens the way (Idou11vesk) to view 40.
  content.scene("veskroom1", room({{1, nlohmann::json::array({button("Lever", "MovesVesk.Idou09vesk")})},
                                   {38, {button("Opening", "MovesVesk.Idou11vesk"), button("Back", "MovesVesk.STAGE001")}},
                                   {40, {button("Out1", "MovesVesk.GameEnding1"), button("Out2", "MovesVesk.GameEnding2"),
                                         button("Back40", "MovesVesk.STAGE038")}},
                                   {2, {button("Out3", "MovesVesk.GameEnding3"), button("Back2", "MovesVesk.STAGE001")}}}));
  checker::Explorer explorer;
  ASSERT_EQ(explorer.load(content.path()), "");
  auto report = explorer.explore();
  EXPECT_TRUE(report.complete);
  EXPECT_FALSE(report.ok()) << "ending 3 is out of reach";
  EXPECT_TRUE(report.dead_ends.empty());
  // States: view 1 fresh, then views 38, 40 and 1 with flag 111 set.
  EXPECT_EQ(report.states, 4u);
  EXPECT_EQ(report.flag_states, 2u);
  ASSERT_TRUE(report.shortest[1] && report.shortest[2]);
  EXPECT_EQ(report.shortest[1]->size(), 3u);
  EXPECT_EQ(explorer.moves()[static_cast<size_t>(report.shortest[1]->back())].button, "Canvas/PanelRooms/View040/Out1");
  // Ending 3's view is not reachable by any button, so it is not reported reachable.
  EXPECT_FALSE(report.shortest[3]);
  EXPECT_EQ(explorer.script(*report.shortest[1]),
            "# MovesVesk.Idou09vesk\ntap Canvas/PanelRooms/View001/Lever\n"
            "# MovesVesk.Idou11vesk\ntap Canvas/PanelRooms/View038/Opening\n"
            "# MovesVesk.GameEnding1\ntap Canvas/PanelRooms/View040/Out1\n");
  // The timers and ending operations of the tables are accounted for.
  EXPECT_NE(std::find(report.never_offered.begin(), report.never_offered.end(), "MovesVesk.GameEnding3"),
            report.never_offered.end());
}

TEST(Checker, JoinsAPositionWithItsFlagSetsHomeOnlyWhenEachReachesTheOther) {
  // The lever (Idou09vesk) sets flag 111 and shows view 38; the three ways out are on
  // view 1, where the lever is pulled again as a free move. Whether view 38 leads back
  // decides whether arriving there is the same as standing at home with flag 111 set.
  struct Case {
    const char* name;
    nlohmann::json view38;
    size_t keyed_apart;
    size_t dead_ends;
  };
  const Case cases[] = {
      {"way back: joined with home", nlohmann::json::array({button("Back", "MovesVesk.STAGE001")}), 0, 0},
      {"no way back and nothing to do: a dead end", nlohmann::json::array(), 1, 1},
      {"no way back, a way out of its own", nlohmann::json::array({button("Out38", "MovesVesk.GameEnding1")}), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureContent content;
    content.scene("veskroom1", room({{1,
                                      {button("Lever", "MovesVesk.Idou09vesk"), button("Out1", "MovesVesk.GameEnding1"),
                                       button("Out2", "MovesVesk.GameEnding2"), button("Out3", "MovesVesk.GameEnding3")}},
                                     {38, c.view38}}));
    checker::Explorer explorer;
    ASSERT_EQ(explorer.load(content.path()), "");
    auto report = explorer.explore();
    ASSERT_TRUE(report.complete);
    EXPECT_EQ(report.flag_states, 2u);
    EXPECT_EQ(report.keyed_apart, c.keyed_apart);
    // Apart, the flag set's home (view 1 with flag 111) is never reached, so it is not
    // explored as a state: only view 38 is.
    EXPECT_EQ(report.states, c.keyed_apart ? 2u : 3u);
    EXPECT_EQ(report.macro_states, 2u);
    ASSERT_EQ(report.dead_ends.size(), c.dead_ends);
    EXPECT_EQ(report.ok(), c.dead_ends == 0);
    for (int e = 1; e <= 3; ++e) {
      ASSERT_TRUE(report.shortest[e]);
      EXPECT_EQ(report.shortest[e]->size(), 1u) << "ending " << e << " is one tap from a new game";
    }
    if (c.dead_ends) {
      const auto& s = explorer.state(report.dead_ends[0]);
      EXPECT_EQ(s.view, 38);
      EXPECT_TRUE((s.flags[1] >> (111 - 64)) & 1);
      EXPECT_EQ(explorer.path_to(report.dead_ends[0]).size(), 1u);
      std::ostringstream out;
      explorer.print(report, out);
      EXPECT_NE(out.str().find("view 38, flags: Idou09Done(111)\n    reached by: MovesVesk.Idou09vesk"), std::string::npos)
          << out.str();
    }
  }
}

TEST(Checker, StopsANodeApartOnlyWherePositionsAreJoinedWithItsHome) {
  // The lever (Idou09vesk) sets flag 111 and shows view 38, which has no way back; from
  // it a step leads on to view 40. With flag 111 set, home (view 1) reaches view 40 by
  // the lever again, but view 40 does not lead back. A node entered apart at view 38 may
  // leave its search to the home node only where the home and the position reach each
  // other: leaving it at view 40, merely reachable from home, would take the home's
  // endings for view 38's and hide that view 38 is a dead end.
  struct Case {
    const char* name;
    nlohmann::json view40;
    std::vector<int> dead_views;
  };
  const Case cases[] = {
      {"view 40 leads nowhere: both apart views are dead ends", nlohmann::json::array(), {38, 40}},
      {"view 40 finishes of its own", nlohmann::json::array({button("Out40", "MovesVesk.GameEnding2")}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureContent content;
    content.scene("veskroom1", room({{1,
                                      {button("Lever", "MovesVesk.Idou09vesk"), button("Out1", "MovesVesk.GameEnding1"),
                                       button("Out2", "MovesVesk.GameEnding2"), button("Out3", "MovesVesk.GameEnding3")}},
                                     {38, nlohmann::json::array({button("On", "MovesVesk.STAGE040")})},
                                     {40, c.view40}}));
    checker::Explorer explorer;
    ASSERT_EQ(explorer.load(content.path()), "");
    auto report = explorer.explore();
    ASSERT_TRUE(report.complete);
    EXPECT_EQ(report.keyed_apart, 1u);
    // Nothing apart reaches the home of flag 111, so it is never entered: the node at view
    // 38 holds views 38 and 40 itself, and each dead end is one of them.
    EXPECT_EQ(report.macro_states, 2u);
    EXPECT_EQ(report.states, 3u);
    std::vector<int> dead;
    for (size_t k : report.dead_ends) {
      EXPECT_TRUE((explorer.state(k).flags[1] >> (111 - 64)) & 1);
      dead.push_back(explorer.state(k).view);
      EXPECT_EQ(explorer.path_to(k).size(), explorer.state(k).view == 38 ? 1u : 2u);
    }
    std::sort(dead.begin(), dead.end());
    EXPECT_EQ(dead, c.dead_views);
    EXPECT_EQ(report.ok(), c.dead_views.empty());
  }
}

TEST(Checker, KnowsWhetherAButtonRunOnceShowsAViewOrKeepsIt) {
  // "Home" lies outside the views, offered everywhere, and shows view 1: from view 1 it
  // changes nothing, as a button that keeps the view would. Taken for one that keeps it,
  // it would leave view 2 a dead end. The opening's row (Idou11vesk) does nothing before
  // flag 111 is set, so keeps the view, and view 2 is one.
  struct Case {
    const char* name;
    const char* home_op;
    size_t dead_ends;
  };
  const Case cases[] = {
      {"a fixed view, equal to the one it was first run on", "MovesVesk.STAGE001", 0},
      {"a button that does nothing, so keeps the view", "MovesVesk.Idou11vesk", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureContent content;
    content.scene("veskroom1",
                  room({{1,
                         {button("Right", "MovesVesk.STAGE002"), button("Out1", "MovesVesk.GameEnding1"),
                          button("Out2", "MovesVesk.GameEnding2"), button("Out3", "MovesVesk.GameEnding3")}},
                        {2, nlohmann::json::array()}},
                       nlohmann::json::array({button("Home", c.home_op)})));
    checker::Explorer explorer;
    ASSERT_EQ(explorer.load(content.path()), "");
    auto report = explorer.explore();
    ASSERT_TRUE(report.complete);
    EXPECT_EQ(report.states, 2u);
    ASSERT_EQ(report.dead_ends.size(), c.dead_ends);
    if (c.dead_ends) {
      EXPECT_EQ(explorer.state(report.dead_ends[0]).view, 2);
    }
    EXPECT_EQ(report.ok(), c.dead_ends == 0);
    // The second position reuses what Home did on the first.
    EXPECT_EQ(report.reused, 1u);
  }
}

TEST(Checker, ExploresCloseUpPagesOnceForAllViewsOnlyWhereTheyDoNotDependOnTheView) {
  // View 2's spyglass opens close-up page 0, whose button is ending 1; endings 2 and 3 are
  // on view 1. Where the close-up strip lies inside view 1, page 0's button is there over
  // view 1 only, and page 0 opens over view 2 only: ending 1 is out of reach, which a
  // search of page 0 once for every view underneath would miss.
  struct Case {
    const char* name;
    bool strip_in_view1;
    bool layered;
    bool ending1;
  };
  const Case cases[] = {
      {"close-up strip over every view: pages once for all views", false, true, true},
      {"close-up strip inside view 1: searched per view, ending 1 out of reach", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json strip = {{"name", "PanelItems"},
                            {"pos", {-2500, 0}},
                            {"children", {{{"name", "Page0"}, {"pos", {0, 0}}, {"children", {button("Out1", "MovesVesk.GameEnding1")}}}}}};
    const std::string strip_path = c.strip_in_view1 ? "Canvas/PanelRooms/View001/PanelItems" : "Canvas/CloseUp/PanelItems";
    nlohmann::json view1 = {button("Right", "MovesVesk.STAGE002"), button("Out2", "MovesVesk.GameEnding2"),
                            button("Out3", "MovesVesk.GameEnding3")};
    if (c.strip_in_view1) view1.push_back(strip);
    nlohmann::json rooms = view_strip();
    rooms["children"] = {{{"name", "View001"}, {"pos", {0, 0}}, {"size", {1080, 1920}}, {"children", view1}},
                         {{"name", "View002"},
                          {"pos", {2500, 0}},
                          {"size", {1080, 1920}},
                          {"children", {button("Left", "MovesVesk.STAGE001"), button("Spyglass", "MovesVesk.ITEM1_1")}}}};
    nlohmann::json canvas = {rooms,
                             {{"name", "RoomController"},
                              {"components",
                               {{{"type", "MovesVesk"}, {"fields", {{"PanelRooms", "Canvas/PanelRooms"}, {"PanelItems", strip_path}}}}}}}};
    if (!c.strip_in_view1) canvas.push_back({{"name", "CloseUp"}, {"children", {strip}}});
    FixtureContent content;
    content.scene("veskroom1", scene(canvas));
    checker::Explorer explorer;
    ASSERT_EQ(explorer.load(content.path()), "");
    EXPECT_EQ(explorer.layer_check().empty(), c.layered) << explorer.layer_check();
    auto report = explorer.explore();
    ASSERT_TRUE(report.complete);
    EXPECT_EQ(report.layered, c.layered);
    EXPECT_EQ(report.layer_check.empty(), c.layered) << report.layer_check;
    EXPECT_EQ(static_cast<bool>(report.shortest[1]), c.ending1);
    EXPECT_EQ(report.ok(), c.ending1);
    if (c.ending1) {
      EXPECT_EQ(report.shortest[1]->size(), 3u) << "right, spyglass, the page's button";
      // Views 1 and 2, and page 0 over view 2.
      EXPECT_EQ(report.states, 3u);
    } else {
      EXPECT_NE(report.layer_check.find("inside view 1"), std::string::npos) << report.layer_check;
    }
  }
}

TEST(Checker, ReportsADeadEndAndTheEndingsOutOfReach) {
  FixtureContent content;
  // View 2 has no way back: once there, nothing finishes.
  content.scene("veskroom1", room({{1, {button("Right", "MovesVesk.STAGE002"), button("Door", "MovesVesk.STAGE003")}},
                                   {2, nlohmann::json::array()},
                                   {3, {button("Out1", "MovesVesk.GameEnding1"), button("Back", "MovesVesk.STAGE001")}}}));
  checker::Explorer explorer;
  ASSERT_EQ(explorer.load(content.path()), "");
  auto report = explorer.explore();
  EXPECT_FALSE(report.ok());
  ASSERT_EQ(report.dead_ends.size(), 1u);
  EXPECT_EQ(explorer.state(report.dead_ends[0]).view, 2);
  EXPECT_TRUE(report.shortest[1]);
  EXPECT_FALSE(report.shortest[2]);
  std::ostringstream out;
  explorer.print(report, out);
  EXPECT_NE(out.str().find("dead ends (states from which no ending can be reached): 1"), std::string::npos);
  EXPECT_NE(out.str().find("ending 2: NOT REACHABLE"), std::string::npos);
  EXPECT_NE(out.str().find("completable: NO"), std::string::npos);
}

TEST(Checker, OpensALockWithTheConfiguredAnswerAndStopsAtItsLimit) {
  // Lock 1 on view 1 opens onto view 5, where the three endings are.
  nlohmann::json lock = lock1();
  std::string scene = room({{5, {button("Out1", "MovesVesk.GameEnding1"), button("Out2", "MovesVesk.GameEnding2"),
                                 button("Out3", "MovesVesk.GameEnding3"), button("Back", "MovesVesk.STAGE001")}}},
                           nlohmann::json::array({lock}));
  struct Case {
    nlohmann::json settings;
    bool opens;
  };
  nlohmann::json answers = lock_answers();
  for (const Case& c : {Case{{{"locks", answers}}, true}, Case{nlohmann::json::object(), false}}) {
    SCOPED_TRACE(c.settings.dump());
    FixtureContent content;
    content.scene("veskroom1", scene);
    content.settings(c.settings.dump());
    checker::Explorer explorer;
    ASSERT_EQ(explorer.load(content.path()), "");
    auto report = explorer.explore();
    EXPECT_EQ(report.ok(), c.opens);
    EXPECT_EQ(static_cast<bool>(report.shortest[3]), c.opens);
    if (c.opens) {
      // The walkthrough taps the symbols to the answer, then the answer button.
      EXPECT_EQ(explorer.script(*report.shortest[1]),
                "# Veskbox1Answer.AnswerButton\ntap Canvas/Veskbox1Answer/B1\ntap Canvas/Veskbox1Answer/B3\n"
                "tap Canvas/Veskbox1Answer/B3\ntap Canvas/Veskbox1Answer/B4\ntap Canvas/Veskbox1Answer/Answer\n"
                "# MovesVesk.GameEnding1\ntap Canvas/PanelRooms/View005/Out1\n");
    }
  }
  // A search cut short concludes nothing, even where it saw no ending.
  FixtureContent content;
  content.scene("veskroom1", scene);
  content.settings(nlohmann::json{{"locks", answers}}.dump());
  checker::Explorer explorer;
  ASSERT_EQ(explorer.load(content.path()), "");
  auto report = explorer.explore(1);
  EXPECT_FALSE(report.complete);
  EXPECT_FALSE(report.ok());
  EXPECT_TRUE(report.dead_ends.empty());
}

}  // namespace
}  // namespace puzzle_tests
