// Every pickup and use with its tests passing and failing: flags, frames, sounds in
// order, the view and the close-up page; and the delayed step of Item3use2trum.
#include <optional>
#include <vector>

#include "game/rooms/moves_vesk.h"
#include "tests/game/rooms/room_fixture.h"

namespace {

using room_test::Flags;

// Can mean "unchanged" because no action in the table leads to a view 0.
constexpr int kStay = 0;
// Open pages have an x of 0 or more, so this value cannot be mistaken for one of them.
constexpr float kClosed = -2500;

// One call of an action. Flag n from 1 to 10 means item n is held, n + 10 that it is selected and
// n + 20 that it is used up. Item1use1vesk thus turns 11 into 21 and keeps 1, while a pickup such
// as Item1get2vesk clears 21 again.
struct ActionCase {
  const char* op;
  Flags before;
  // The whole set after the call, not just the changes, so a flag set or cleared by mistake fails
  // the row as well.
  Flags after;
  // Empty where a failed test must leave the action silent; a few actions do play a sound when
  // refused, such as 14 for Item3use1vesk.
  std::vector<int> sounds;
  int view = kStay;
  float page = kClosed;   // the close-up strip's x afterwards
  int frame_hidden = 0;   // the selection frame the action hides, if any
};

// Pages by strip x: ITEM1_1 0, ITEM1_2 2500, ITEM2_1 7500, ITEM3_1 15000, ITEM4_1 22500,
// ITEM4_2 25000, ITEM5_1 30000, ITEM5_2 32500, ITEM6_1 37500, ITEM7_1 45000, ITEM8_1
// 52500, ITEM8_2 55000, ITEM9_1 62500, ITEM9_3 67500, ITEM9_4 70000, ITEM10_1 72500,
// ITEM10_3 77500.
const ActionCase kActions[] = {
    {"Item1get1vesk", {}, {1, 78}, {1}, 102, 0},
    {"Item1get1vesk", {1, 78, 11}, {1, 78, 11}, {1}, 102, 0},  // again: every effect again
    {"Item1use1vesk", {1, 11, 78}, {1, 21, 78, 109}, {4}, 29, kClosed, 1},
    {"Item1use1vesk", {1, 78}, {1, 78}, {}},
    {"Item1use1vesk", {1, 11, 78, 79}, {1, 11, 78, 79}, {}},
    {"Item1get2vesk", {1, 21, 78, 109, 110}, {1, 78, 79, 109, 110}, {1}, 31, 2500},
    {"Item1use2vesk", {1, 11, 79}, {1, 21, 79, 113}, {4}, kStay, kClosed, 1},
    {"Item1use2vesk", {1, 79}, {1, 79}, {}},
    {"Item1use2vesk", {113}, {113}, {16}, 51},  // done: no test of the selection
    {"Item1use3vesk", {1, 11, 79}, {1, 11, 79}, {4}, 64},
    {"Item1use3vesk", {1, 11, 78}, {1, 11, 78}, {}},
    {"Item1use4vesk", {1, 11, 79}, {1, 21, 79, 119}, {4}, kStay, kClosed, 1},
    {"Item1use4vesk", {1, 79}, {1, 79}, {}},
    {"Item1use4vesk", {119, 13}, {119, 13}, {24}, 86},
    {"Item2get1vesk", {}, {2, 80}, {1}, 14, 7500},
    {"Item2use1vesk", {2, 12, 80}, {2, 22, 80, 110}, {4}, 30, kClosed, 2},
    {"Item2use1vesk", {2, 80}, {2, 80}, {}},
    {"Item3get1vesk", {}, {3, 81}, {1}, 86, 15000},
    {"Item3use1vesk", {3, 13, 81}, {3, 13, 81}, {4}, 47},
    {"Item3use1vesk", {3, 81}, {3, 81}, {14}},
    {"Item3use1vesk", {3, 81, 5, 15}, {3, 81, 5, 15}, {14}},
    {"Item3use2trum", {3, 13, 81, 104}, {3, 23, 104, 111}, {18}, 39, kClosed, 3},
    {"Item3use2trum", {3, 13, 81, 104, 111}, {3, 13, 81, 104, 111}, {}},
    {"Item3use2trum", {3, 13, 81}, {3, 13, 81}, {}},
    {"Oyuwaku", {}, {}, {}, 40},
    {"Item4get1vesk", {}, {4, 82}, {1}, 18, 22500},
    {"Item4get2trum", {}, {4, 83}, {1}, 76, 22500},
    {"Item4get2trum", {82}, {4, 82, 83}, {1}, 76, 25000},
    {"Item4use1vesk", {4, 14, 82}, {4, 24, 82, 107}, {10}, 24, kClosed, 4},
    {"Item4use1vesk", {4, 14}, {4, 14}, {}},
    {"Item5get1vesk", {}, {5, 83}, {1}, 77, 30000},
    {"Item5get1vesk", {5, 84}, {5, 83, 84}, {1}, 77, 32500},
    {"Item5get2vesk", {}, {5, 84}, {1}, 99, 30000},
    {"Item5get2vesk", {5, 83}, {5, 83, 84}, {1}, 99, 32500},
    {"Item5use1vesk", {5, 15, 83, 84}, {5, 25, 83, 84, 106}, {1}, kStay, 77500, 5},
    {"Item5use1vesk", {5, 15, 83}, {5, 15, 83}, {}},  // one part only
    {"Item5use1vesk", {5, 15, 84}, {5, 15, 84}, {}},
    {"Item5get3vesk", {5, 25, 83, 84, 106}, {5, 83, 84}, {1}, kStay, 32500},
    {"Item5use2vesk", {5, 15, 83, 84}, {5, 25, 83, 84, 120}, {1}, 86, kClosed, 5},
    {"Item5use2vesk", {5, 15, 84}, {5, 15, 84}, {}},
    {"Item6get1vesk", {}, {6, 85}, {1}, 39, 37500},
    {"Item6use1vesk", {6, 16, 85}, {6, 26, 85, 105}, {4}, kStay, 67500, 6},
    {"Item6use1vesk", {6, 85}, {6, 85}, {}},
    {"Item7get1vesk", {}, {7, 86}, {1}, 35, 45000},
    {"Item7use1vesk", {7, 17, 86}, {7, 17, 86, 121}, {26}, 98},
    {"Item7use1vesk", {7, 86}, {7, 86}, {}},
    {"Item8get1vesk", {}, {8, 87}, {1}, 6, 52500},
    {"Item8use2vesk", {8, 18, 87}, {8, 18, 87, 104}, {1}, kStay, 55000},
    {"Item8use2vesk", {8, 18, 87, 104}, {8, 18, 87, 104}, {}},
    {"Item8use1vesk", {8, 18, 87, 104}, {8, 18, 87, 118}, {22}, 83},
    {"Item8use1vesk", {}, {}, {21}, 82},
    {"Item8use1vesk", {8, 18, 87}, {8, 18, 87}, {21}, 82},
    {"Item8get2trum", {28}, {88}, {1}, 28, 55000},
    {"Item9get1vesk", {}, {9, 88}, {1}, 10, 62500},
    {"Item9get2vesk", {9, 29, 88, 105}, {9, 88, 89, 105}, {1}, kStay, 70000},
    {"Item9use1vesk", {9, 19, 88, 89}, {9, 19, 88, 89, 112}, {13}, 43},
    {"Item9use1vesk", {9, 19, 88}, {9, 19, 88}, {}},
    {"Item9use2vesk", {9, 19, 88, 89}, {9, 19, 88, 89, 117}, {13}, 80},
    {"Item9use2vesk", {9, 88, 89}, {9, 88, 89}, {}},
    {"Item10get1vesk", {}, {10, 90}, {1}, 110, 72500},
    {"Item10use1vesk", {10, 20, 90, 106}, {10, 20, 90, 106}, {6}, 21},
    {"Item10use1vesk", {10, 20, 90}, {10, 20, 90}, {}},
    {"Item10use2trum", {10, 20, 90, 106}, {10, 20, 90, 106}, {6}, 101},
    {"Item10use2trum", {10, 20, 90}, {10, 20, 90}, {}},
};

// Every row runs on a fresh fixture, so flags, sounds and positions do not carry over from one row
// to the next.
class Actions : public room_test::RoomFixture, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(Actions, TestsThenEffectsInOrder) {
  const ActionCase& c = GetParam();
  // No row leads to view 150, so staying there cannot be confused with a move to the expected
  // view.
  constexpr int kStart = 150;
  show_view(kStart);
  // All frames start visible, although play shows one at most. This way the check at the end sees
  // exactly which frame the action hides, and notices when it hides another.
  for (int n = 1; n <= 10; ++n) obj("Waku" + std::to_string(n)).set_active(true);
  set_flags(c.before);
  ASSERT_TRUE(game_.call(std::string("MovesVesk.") + c.op));
  EXPECT_EQ(flags(), c.after);
  EXPECT_EQ(game_.sounds(), c.sounds);
  // A row that stays is compared with the starting view, which also proves that a refused action
  // does not move the player.
  EXPECT_FLOAT_EQ(rooms_x(), view_x(c.view == kStay ? kStart : c.view));
  EXPECT_FLOAT_EQ(items_x(), c.page);
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(obj("Waku" + std::to_string(n)).active_self(), n != c.frame_hidden) << "Waku" << n;
}

// Many operations have several rows, and test names must be unique within a suite, so the row's
// index is added: Item1get1vesk_0, Item1get1vesk_1.
INSTANTIATE_TEST_SUITE_P(EveryRow, Actions, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.op) + "_" + std::to_string(info.index); });

using Delayed = room_test::RoomFixture;

// The action shows view 39 at once and view 40 four seconds later. The second step must neither
// come early nor depend on where the player has gone in between.
TEST_F(Delayed, LeverStepShowsView40FourSecondsLaterWhereverThePlayerIs) {
  set_flags({3, 13, 81, 104});
  ASSERT_TRUE(game_.call("MovesVesk.Item3use2trum"));
  double start = game_.engine().time();
  // Leaves view 39 before the time is up, so that the later jump to view 40 starts from an
  // unrelated view.
  ASSERT_TRUE(game_.call("MovesVesk.STAGE005"));
  // Runs as long as the next frame still ends before the four seconds. At 60 frames a second that
  // is 239 frames, and the single frame after the loop is the 240th, at 4.0 s. The small margin
  // keeps rounding in the summed time from adding a frame.
  while (game_.engine().time() + 1.0 / 60 < start + 4.0 - 1e-6) {
    game_.frames(1);
    ASSERT_FLOAT_EQ(rooms_x(), view_x(5)) << "at " << game_.engine().time() - start << " s";
  }
  game_.frames(1);
  EXPECT_NEAR(game_.engine().time() - start, 4.0, 1e-3);
  EXPECT_FLOAT_EQ(rooms_x(), view_x(40));
  // The list holds the action's own sound only: neither the walk to view 5 nor the delayed step
  // adds one.
  EXPECT_TRUE(game_.sounds() == std::vector<int>{18});
}

// The pending step belongs to the controller. If it outlived the controller, the view would still
// change to 40.
TEST_F(Delayed, LeverStepDiesWithTheController) {
  set_flags({3, 13, 81, 104});
  ASSERT_TRUE(game_.call("MovesVesk.Item3use2trum"));
  game_.engine().scene().destroy(game_.engine().scene().find_first<game::MovesVesk>());
  // Longer than the four-second delay, so the step would have run by now if it were still pending.
  game_.wait(5);
  EXPECT_FLOAT_EQ(rooms_x(), view_x(39));
}

}  // namespace
