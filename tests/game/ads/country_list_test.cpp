// The country list scrolls as a phone's list does: dragged, flung, stopping by itself,
// always in the country set's order; a row is picked only by a tap that does not move.
#include <gtest/gtest.h>

#include "game/ads/dropdown_view.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

class CountryList : public ::testing::Test {
 protected:
  void SetUp() override {
    game.load("gdpr");
    game.frames(1);
    ASSERT_TRUE(game.tap("CountryList"));
    popup = game.engine().scene().find_first<game::DropdownPopup>();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(game.find("Canvas/CountryPicker/List")->active_self());
  }
  // A finger put down at (x, y0), moved to (x, y1) over `frames` frames, and lifted.
  void drag(float x, float y0, float y1, int frames) {
    game.platform().inject({platform::EventKind::Tap, x, y0, true});
    game.frames(1);
    float y = y0;
    for (int i = 1; i <= frames; ++i) {
      float ny = y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(frames);
      game.platform().inject({platform::EventKind::PointerMove, x, ny, false, 0, ny - y});
      y = ny;
      game.frames(1);
    }
    game.platform().inject({platform::EventKind::PointerUp, x, y1});
    game.frames(1);
  }
  std::string row_text(int row) {
    return game.find("Canvas/CountryPicker/List/Row" + std::to_string(row) + "/Text")->label->text;
  }
  std::string caption() { return game.find("Canvas/CountryList/KUNI")->label->text; }
  // The rows show consecutive entries of the drop-down from the top row's entry on.
  void expect_in_order() {
    const auto& options = game.find("CountryList")->dropdown->options;
    int first = popup->first_row_entry();
    for (int row = 0; row < game::DropdownPopup::kRows; ++row)
      EXPECT_EQ(row_text(row), options[static_cast<size_t>(first + row)].text) << "row " << row;
  }
  TestGame game;
  game::DropdownPopup* popup = nullptr;
};

TEST_F(CountryList, ASlowDragMovesTheListWithTheFingerAndPicksNothing) {
  EXPECT_EQ(row_text(0), " Japan");
  // Two rows up, slowly, starting on a row.
  drag(540, 1000, 760, 60);
  game.wait(2);
  EXPECT_EQ(popup->first_row_entry(), 2);
  EXPECT_EQ(row_text(0), " Andorra");
  expect_in_order();
  EXPECT_EQ(caption(), " Japan") << "the row under the finger was not picked";
  EXPECT_TRUE(game.find("Canvas/CountryPicker/List")->active_self());
  // And back down past the top: the list stops at its first entry.
  drag(540, 700, 1300, 30);
  game.wait(2);
  EXPECT_EQ(popup->first_row_entry(), 0);
  EXPECT_EQ(row_text(0), " Japan");
}

TEST_F(CountryList, AFlingCarriesOnAndStops) {
  // Six rows in a tenth of a second.
  drag(540, 1400, 680, 6);
  int after_drag = popup->first_row_entry();
  game.wait(3);
  int stopped = popup->first_row_entry();
  EXPECT_GT(stopped, after_drag + 6) << "the list carries on after the finger lifts";
  game.wait(1);
  EXPECT_EQ(popup->first_row_entry(), stopped) << "and comes to rest";
  expect_in_order();
  // A finger put down stops a fling at once.
  drag(540, 1400, 680, 6);
  game.frames(2);
  game.platform().inject({platform::EventKind::Tap, 540, 200, true});
  game.frames(1);
  int held = popup->first_row_entry();
  game.frames(30);
  EXPECT_EQ(popup->first_row_entry(), held);
  game.platform().inject({platform::EventKind::PointerUp, 540, 200});
  game.frames(1);
  // Enough flings reach the end of the list and stop there.
  for (int i = 0; i < 12; ++i) {
    drag(540, 1400, 400, 4);
    game.wait(1);
  }
  game.wait(3);
  int count = static_cast<int>(game.find("CountryList")->dropdown->options.size());
  EXPECT_EQ(popup->first_row_entry(), count - game::DropdownPopup::kRows);
  expect_in_order();
}

TEST_F(CountryList, ATapThatDoesNotMovePicksItsRowWhenTheFingerLifts) {
  drag(540, 1000, 760, 60);
  game.wait(2);
  std::string picked = row_text(3);
  engine::Object* row = game.find("Canvas/CountryPicker/List/Row3");
  auto p = game.engine().placement(*row);
  game.platform().inject({platform::EventKind::Tap, p->cx, p->cy, true});
  game.frames(1);
  EXPECT_EQ(caption(), " Japan") << "not yet: the finger is still down";
  game.platform().inject({platform::EventKind::PointerUp, p->cx, p->cy});
  game.frames(1);
  EXPECT_EQ(caption(), picked);
  EXPECT_FALSE(game.find("Canvas/CountryPicker/List")->active_self());
}

}  // namespace
