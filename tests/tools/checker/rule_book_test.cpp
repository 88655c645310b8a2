// The rule book: a branch learned from one watched run, with the flags it read as its
// guard, told apart from a button that keeps the view, and confirmed by runs again.
#include <gtest/gtest.h>

#include "tests/support/test_game.h"
#include "tests/tools/checker/fixture_rooms.h"
#include "tools/checker/rule_book.h"

namespace checker_tests {
namespace {

using testing_support::FixtureContent;

TEST(RuleBook, LearnsABranchGuardedByTheFlagsItRead) {
  FixtureContent content;
  content.scene("veskroom1", room({{38, nlohmann::json::array({button("Opening", "MovesVesk.Idou11vesk")})}}));
  checker::Room room;
  ASSERT_EQ(room.load(content.path()), "");
  checker::RuleBook book(room);
  ASSERT_EQ(book.moves_at(38).size(), 1u);
  checker::State before;
  before.view = 38;
  const size_t shut = book.branch(38, 0, before);
  // Before the lever it reads flag 111, finds it clear, and does nothing.
  EXPECT_TRUE(checker::bit(book.at(shut).off, 111));
  EXPECT_TRUE(book.at(shut).keep_view);
  // The same branch stands for every state with flag 111 clear: no new run.
  checker::State other = before;
  checker::set_bit(other.flags, 78);
  const size_t runs = book.runs();
  EXPECT_EQ(book.branch(38, 0, other), shut);
  EXPECT_EQ(book.runs(), runs);
  // With the flag set it is another branch, showing view 40.
  checker::State open = before;
  checker::set_bit(open.flags, 111);
  const size_t opens = book.branch(38, 0, open);
  EXPECT_NE(opens, shut);
  EXPECT_TRUE(checker::bit(book.at(opens).on, 111));
  EXPECT_FALSE(book.at(opens).keep_view);
  EXPECT_EQ(book.at(opens).after(open).view, 40);
  EXPECT_EQ(book.runs(), runs + 1);
}

TEST(RuleBook, KnowsWhetherAButtonRunOnceShowsAViewOrKeepsIt) {
  // "Home" lies outside the views, offered everywhere: first run on view 1, showing view
  // 1 and keeping the view look the same; a run from view 2 tells them apart.
  struct Case {
    const char* op;
    bool keeps;
  };
  for (const Case& c : {Case{"MovesVesk.STAGE001", false}, Case{"MovesVesk.Idou11vesk", true}}) {
    SCOPED_TRACE(c.op);
    FixtureContent content;
    content.scene("veskroom1", room({{1, nlohmann::json::array({button("Right", "MovesVesk.STAGE002")})},
                                     {2, nlohmann::json::array()}},
                                    nlohmann::json::array({button("Home", c.op)})));
    checker::Room room;
    ASSERT_EQ(room.load(content.path()), "");
    checker::RuleBook book(room);
    const auto& at1 = book.moves_at(1);
    size_t k = 0;
    while (k < at1.size() && room.moves()[at1[k]].button != "Canvas/Home") ++k;
    ASSERT_LT(k, at1.size());
    EXPECT_TRUE(book.general(at1[k]));
    const size_t bi = book.branch(1, k, room.new_game());
    EXPECT_EQ(book.at(bi).keep_view, c.keeps);
    checker::State at2;
    at2.view = 2;
    EXPECT_EQ(book.at(bi).after(at2).view, c.keeps ? 2 : 1);
    // What the searches took is run again where they took it: the same.
    book.note(bi, 1, room.new_game(), 0);
    book.note(bi, 2, at2, 0);
    const auto confirmed = book.confirm();
    EXPECT_EQ(confirmed.checked, 2u);
    EXPECT_EQ(confirmed.different, 0u);
  }
}

}  // namespace
}  // namespace checker_tests
