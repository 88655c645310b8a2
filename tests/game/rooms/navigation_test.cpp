// The movement actions row by row, the view operations, the water sound, saving and endings.
#include <optional>
#include <vector>

#include "game/rooms/moves_vesk.h"
#include "game/state/fade_manager.h"
#include "tests/game/rooms/room_fixture.h"

namespace {

using room_test::Flags;

// One row of the table: the action, the flags set beforehand, and everything it may change. For
// example, Idou09vesk with no flags must show view 38, play sound 12 and add flag 111.
struct MoveCase {
  const char* op;
  Flags before;
  int view;                   // 0: the view does not change
  std::vector<int> sounds;
  std::optional<float> page;  // the close-up strip's x afterwards, if it moves
  Flags added = {};           // flags the action sets
};

// Zero can stand for "no move" because views are numbered from 1; STAGE000 is refused further
// down.
constexpr int kStay = 0;

// Every case of every movement action, including the combinations that lead nowhere.
const MoveCase kMoves[] = {
    {"Idou01vesk", {106}, kStay, {}, 77500.0f},
    {"Idou01vesk", {}, kStay, {}, 75000.0f},
    {"Idou02vesk", {}, 4, {}},
    {"Idou02vesk", {87}, 6, {9}},
    {"Idou03vesk", {}, 8, {}},
    {"Idou03vesk", {88}, 10, {9}},
    {"Idou04vesk", {}, 12, {}},
    {"Idou04vesk", {80}, 14, {9}},
    {"Idou05vesk", {}, 16, {}},
    {"Idou05vesk", {82}, 18, {9}},
    {"Idou06vesk", {107}, 24, {}},
    {"Idou06vesk", {}, 23, {}},
    {"Idou07vesk", {109, 110, 79}, 31, {}},
    {"Idou07vesk", {109, 110}, 30, {}},
    {"Idou07vesk", {109}, 29, {}},
    {"Idou07vesk", {}, 28, {}},
    {"Idou07vesk", {109, 79}, kStay, {}},
    {"Idou07vesk", {110}, kStay, {}},
    {"Idou07vesk", {110, 79}, kStay, {}},
    {"Idou07vesk", {79}, kStay, {}},
    {"Idou08vesk", {86}, 35, {11}},
    {"Idou08vesk", {}, 34, {11}},
    {"Idou09vesk", {}, 38, {12}, std::nullopt, {111}},
    {"Idou09vesk", {111, 85}, 38, {12}},  // already pulled, item 6 taken: still 38
    {"Idou10vesk", {111, 85}, 39, {}},
    {"Idou10vesk", {111}, 38, {}},
    {"Idou10vesk", {}, 37, {}},
    {"Idou10vesk", {85}, kStay, {}},
    {"Idou11vesk", {111}, 40, {}},
    {"Idou11vesk", {}, kStay, {}},
    {"Idou12vesk", {112}, 43, {}},
    {"Idou12vesk", {}, 41, {}},
    {"Idou13vesk", {114}, 53, {}},
    {"Idou13vesk", {}, 60, {}},
    {"Idou14vesk", {114}, 53, {}},
    {"Idou14vesk", {}, kStay, {}},
    {"Idou15vesk", {115, 116}, 59, {18}},
    {"Idou15vesk", {}, 55, {}},
    {"Idou15vesk", {116}, 55, {}},
    {"Idou15vesk", {115}, 56, {18}},
    {"Idou16vesk", {83}, 77, {11}},
    {"Idou16vesk", {}, 76, {11}},
    {"Idou17vesk", {117}, 80, {}},
    {"Idou17vesk", {}, 79, {}},
    {"Idou18vesk", {118}, 83, {23}},
    {"Idou18vesk", {}, 81, {23}},
    {"Idou19vesk", {}, 88, {}},
    {"Idou19vesk", {120}, kStay, {}},
    {"Idou20vesk", {120}, 89, {}},
    {"Idou20vesk", {}, 87, {}},
    {"Idou20vesk", {81}, 87, {}},
    {"Idou20vesk", {120, 81}, kStay, {}},
    {"Idou21vesk", {121, 84}, 99, {25}},
    {"Idou21vesk", {121}, 98, {25}},
    {"Idou21vesk", {}, 97, {25}},
    {"Idou21vesk", {84}, kStay, {}},
    {"Idou22vesk", {}, 100, {}},
    {"Idou22vesk", {78}, 102, {27}},
    {"Idou23vesk", {}, 103, {}},
    {"Idou23vesk", {90}, 110, {27}},
    {"LRbox1vesk", {111}, 109, {4, 7}},
    {"LRbox1vesk", {}, 103, {7}},
};

// Joins the room fixture with a table row, so each row runs as its own test on a newly built
// fixture and no flags carry over.
class Movement : public room_test::RoomFixture, public ::testing::WithParamInterface<MoveCase> {};

// The strip starts on view 200, which no row leads to. A row that stays must therefore still read
// 200, and a row that moves can't pass by already standing on its target.
TEST_P(Movement, ShowsTheViewOfTheStateThenItsSound) {
  const MoveCase& c = GetParam();
  constexpr int kStart = 200;
  show_view(kStart);
  set_flags(c.before);
  ASSERT_TRUE(game_.call(std::string("MovesVesk.") + c.op));
  EXPECT_FLOAT_EQ(rooms_x(), view_x(c.view == kStay ? kStart : c.view));
  // Rows without a page expect the close-up strip at -2500, so an action that moves it unasked
  // fails. Only the two Idou01vesk rows give another position, 77500 with flag 106 and 75000
  // without.
  EXPECT_FLOAT_EQ(items_x(), c.page.value_or(-2500.0f));
  EXPECT_EQ(game_.sounds(), c.sounds);
  // The whole set is compared, so an action that clears a flag or sets an extra one fails too.
  // Where the added flag was already there, the insertion changes nothing.
  Flags expected = c.before;
  expected.insert(c.added.begin(), c.added.end());
  EXPECT_EQ(flags(), expected);
}

// The index keeps the names unique, as GoogleTest requires, since one action fills several rows:
// the two for Idou02vesk become Idou02vesk_2 and Idou02vesk_3.
INSTANTIATE_TEST_SUITE_P(EveryRow, Movement, ::testing::ValuesIn(kMoves), [](const auto& info) {
  std::string name = std::string(info.param.op) + "_" + std::to_string(info.index);
  return name;
});

using Views = room_test::RoomFixture;

// Visits views out of order, including the first and the last, 210, and shows view 5 twice to
// prove that repeating an operation doesn't shift the strip further.
TEST_F(Views, EachViewOperationPutsTheStripAtItsViewAndLeavesTheCloseUp) {
  // Parked at a position no view operation would give it, so any write to the close-up strip shows
  // at the end.
  obj("PanelItems").local_position = {30000, 0, 0};
  for (int n : {1, 2, 51, 109, 210, 5, 5}) {
    char op[32];
    // The number is padded to three digits, so view 1 is called as STAGE001.
    std::snprintf(op, sizeof op, "MovesVesk.STAGE%03d", n);
    ASSERT_TRUE(game_.call(op)) << op;
    EXPECT_EQ(obj("PanelRooms").local_position, (engine::Vec3{view_x(n), 0, 0})) << op;
  }
  // The loop ended on view 5. Views lie 2500 apart to the left, so it stands at -2500 * (5 - 1) =
  // -10000.
  EXPECT_FLOAT_EQ(rooms_x(), -10000);
  EXPECT_FLOAT_EQ(items_x(), 30000);
  EXPECT_TRUE(game_.sounds().empty());
  EXPECT_TRUE(flags().empty());
  // The numbers just outside 1 to 210 have no operation, and the call reports that by returning
  // false.
  EXPECT_FALSE(game_.call("MovesVesk.STAGE000"));
  EXPECT_FALSE(game_.call("MovesVesk.STAGE211"));
}

TEST_F(Views, LeverPulledTwiceKeepsItsFlagAndRepeatsViewAndSound) {
  for (int i = 0; i < 2; ++i) {
    // Going back to view 1 before each pull makes the second pull prove that it moves the strip
    // again. Reading the sounds also empties their list, so each round sees just its own 12.
    show_view(1);
    ASSERT_TRUE(game_.call("MovesVesk.Idou09vesk"));
    EXPECT_FLOAT_EQ(rooms_x(), view_x(38));
    EXPECT_EQ(game_.sounds(), std::vector<int>{12});
    EXPECT_EQ(flags(), (Flags{111}));
  }
}

TEST_F(Views, WaterSoundLoopsFromPlayUntilStopBesideTheMusic) {
  using Loops = std::map<int, std::string>;
  ASSERT_TRUE(game_.call("MovesVesk.MizuStop"));  // before it plays: nothing to stop
  EXPECT_EQ(game_.platform().loops(), Loops{});
  // Remembered rather than assumed, since the test only needs the music to be in the same state
  // after the water starts.
  bool music = game_.platform().music().playing;
  ASSERT_TRUE(game_.call("MovesVesk.MizuPlay"));
  ASSERT_EQ(game_.platform().loops().size(), 1u);
  EXPECT_EQ(game_.platform().loops().begin()->second, "audio/se20.ogg");
  ASSERT_TRUE(game_.call("MovesVesk.MizuPlay"));  // again: restarted, still one
  EXPECT_EQ(game_.platform().loops().size(), 1u);
  EXPECT_EQ(game_.platform().music().playing, music) << "the music is left alone";
  EXPECT_TRUE(game_.call("MovesVesk.MizuStop"));
  EXPECT_EQ(game_.platform().loops(), Loops{});
  EXPECT_TRUE(game_.sounds().empty()) << "the water is no numbered effect";
}

TEST_F(Views, SaveWritesEveryProgressFlagWithoutASound) {
  // Flags of one, two and three digits, so the keys veskflag001, veskflag011 and veskflag147 also
  // test the zero padding.
  set_flags({1, 11, 147});
  ASSERT_TRUE(game_.call("MovesVesk.Save"));
  auto& prefs = game_.engine().prefs();
  // Reads every key, not just the three that were set, so a flag saved under a neighbour's number
  // is caught.
  for (int i = 0; i < 256; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "veskflag%03d", i);
    EXPECT_EQ(prefs.get_int(key), (i == 1 || i == 11 || i == 147) ? 1 : 0) << key;
  }
  EXPECT_TRUE(game_.sounds().empty());
}

struct EndingCase {
  const char* op;
  std::vector<int> sounds;
  const char* scene;
};

class Endings : public room_test::RoomFixture, public ::testing::WithParamInterface<EndingCase> {};

// Each ending must play its sound, remove the controller and begin the fade within the call
// itself; the scene changes only later. Because the controller is gone, a second tap can't start
// another switch.
TEST_P(Endings, SoundSwitchAndTheControllerGoneAtOnce) {
  const EndingCase& c = GetParam();
  set_flags({5, 111});
  ASSERT_TRUE(game_.call(std::string("MovesVesk.") + c.op));
  EXPECT_EQ(game_.sounds(), c.sounds);
  EXPECT_EQ(game_.engine().scene().find_first<game::MovesVesk>(), nullptr);
  ASSERT_NE(game::FadeManager::Instance(game_.engine()), nullptr);
  EXPECT_TRUE(game::FadeManager::Instance(game_.engine())->isFading);
  // A second tap during the fade finds no controller and starts nothing.
  EXPECT_FALSE(game_.call(std::string("MovesVesk.") + c.op));
  EXPECT_TRUE(game_.sounds().empty());
  // Long enough for the fade to reach the scene switch. The flags are compared afterwards to show
  // that they outlive the room scene.
  game_.wait(3.2);
  EXPECT_EQ(game_.engine().scene_name(), c.scene);
  EXPECT_EQ(flags(), (Flags{5, 111}));
}

INSTANTIATE_TEST_SUITE_P(Three, Endings,
                         ::testing::Values(EndingCase{"GameEnding1", {15}, "veskending1"},
                                           EndingCase{"GameEnding2", {}, "veskending2"},
                                           EndingCase{"GameEnding3", {18}, "veskending3"}),
                         [](const auto& info) { return std::string(info.param.op); });

}  // namespace
