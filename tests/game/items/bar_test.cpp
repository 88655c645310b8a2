// The inventory bar, the close-up viewer's open rows, and the pictures that follow the
// flags one frame later (slot pictures, overlays, props).
#include <optional>
#include <vector>

#include "tests/game/rooms/room_fixture.h"

namespace {

using room_test::Flags;

// One tap on a slot of the bar. The flag sets are complete, so a selection left behind on another
// item fails the case.
struct SlotCase {
  const char* name;
  Flags before;
  int shown_frame;  // the frame visible before the tap, 0 for none
  int slot;
  Flags after;
  int frame_after;  // the one frame visible afterwards, 0 for none
  std::vector<int> sounds;
};

// At most one item is selected at a time. In SelectAnother, tapping slot 5 while item 2 is
// selected clears 12, sets 15 and moves the frame from 2 to 5. Empty and used-up slots ignore the
// tap and make no sound.
const SlotCase kSlots[] = {
    {"EmptySlot", {}, 0, 3, {}, 0, {}},
    {"UsedUpItem", {3, 23}, 0, 3, {3, 23}, 0, {}},
    {"Select", {3}, 0, 3, {3, 13}, 3, {8}},
    {"SelectAnother", {2, 12, 5}, 2, 5, {2, 5, 15}, 5, {8}},
    {"Deselect", {3, 13}, 3, 3, {3}, 0, {8}},
    {"OnePartOfItem5", {5, 84}, 0, 5, {5, 15, 84}, 5, {8}},
};

class Slots : public room_test::RoomFixture, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(Slots, TapSelectsOrDeselectsAndLeavesTheCloseUp) {
  const SlotCase& c = GetParam();
  set_flags(c.before);
  if (c.shown_frame) obj("Waku" + std::to_string(c.shown_frame)).set_active(true);
  // Puts the close-up strip on an open page first, so the last check can show that a tap on the
  // bar does not move it.
  obj("PanelItems").local_position = {52500, 0, 0};
  char op[32];
  // Slot numbers have two digits in the operation names: slot 3 becomes ITEM03waku. The longest
  // name takes 24 bytes with its terminator, within the 32 of the buffer.
  std::snprintf(op, sizeof op, "ItemWakuVesk.ITEM%02dwaku", c.slot);
  ASSERT_TRUE(game_.call(op));
  EXPECT_EQ(flags(), c.after);
  EXPECT_EQ(game_.sounds(), c.sounds);
  // Slots count from 1, so a frame_after of 0 matches none of them and demands that every frame be
  // hidden.
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(obj("Waku" + std::to_string(n)).active_self(), n == c.frame_after) << n;
  EXPECT_FLOAT_EQ(items_x(), 52500);
}

INSTANTIATE_TEST_SUITE_P(Cases, Slots, ::testing::ValuesIn(kSlots), [](const auto& info) { return info.param.name; });

using Bar = room_test::RoomFixture;

TEST_F(Bar, CloseControlPutsTheStripAwayAndDropsTheSelectionWhateverTheState) {
  // Once with a page open and once with the strip already away: closing must have the same result
  // in both.
  for (float page : {30000.0f, -2500.0f}) {
    set_flags({3, 13});
    obj("Waku3").set_active(true);
    obj("PanelItems").local_position = {page, 0, 0};
    ASSERT_TRUE(game_.call("ItemWakuVesk.ITEM_CLOSE"));
    // The second pass expects a single 8 again, so sounds() has to return only what was played
    // since it was last read.
    EXPECT_EQ(game_.sounds(), std::vector<int>{8});
    EXPECT_FLOAT_EQ(items_x(), -2500);
    EXPECT_EQ(flags(), Flags{3});
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(obj("Waku" + std::to_string(n)).active_self());
  }
}

// The flags outlive the room, but the selection does not: 13 is dropped, while the held item 3 and
// the unrelated 147 stay.
TEST_F(Bar, NoSelectionSurvivesAReloadOfTheRoom) {
  set_flags({3, 13, 147});
  obj("Waku3").set_active(true);
  game_.load("room");
  EXPECT_EQ(flags(), (Flags{3, 147}));
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(obj("Waku" + std::to_string(n)).active_self()) << n;
}

TEST_F(Bar, SlotPicturesFollowHeldAndUsedUpOneFrameLater) {
  // Item 2 is held and used up at once (2 and 22), so it gets no picture; only items 1 and 7 do.
  set_flags({1, 2, 22, 7});
  game_.frames(1);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(obj("Item" + std::to_string(n)).active_self(), n == 1 || n == 7) << n;
  // Flags put directly into the store change no picture by themselves; the frame below brings the
  // pictures up to date.
  store().flags.put(22, false);  // a pickup gives item 2 back
  store().flags.put(21, true);   // item 1 used up
  game_.frames(1);
  EXPECT_TRUE(obj("Item2").active_self());
  EXPECT_FALSE(obj("Item1").active_self());
}

// Each overlay has its own condition: 79 for item 1, 83 together with 84 for item 5, 104 for item
// 8 and 89 for item 9.
TEST_F(Bar, OverlaysHideWithTheirFlagsAndOnlyItem8sComesBack) {
  auto shown = [&] {
    return std::vector<bool>{obj("Icon1_1").active_self(), obj("Icon5_1").active_self(), obj("Icon8_1").active_self(),
                             obj("Icon9_1").active_self()};
  };
  game_.frames(1);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
  set_flags({83});  // one part of item 5 is not enough
  game_.frames(1);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
  // Flag 83 is still set from the step before, so 84 completes the pair and the overlay of item 5
  // goes too.
  set_flags({79, 84, 104, 89});
  game_.frames(1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
  // With all the flags cleared again only Icon8_1 returns. Hiding the other three is final until
  // the scene is loaded again.
  for (int f : {79, 83, 84, 104, 89}) store().flags.put(static_cast<size_t>(f), false);
  game_.frames(1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
}

// Flag 0 stands for no flag at all; that case proves that nothing disappears by itself.
struct PropCase {
  int flag;
  std::vector<int> hidden;
};

class Props : public room_test::RoomFixture, public ::testing::WithParamInterface<PropCase> {};

TEST_P(Props, EachFlagHidesItsPropsAtTheNextFrame) {
  const PropCase& c = GetParam();
  if (c.flag) set_flags({c.flag});
  // The flag is already set here, but the props stay until a frame has run.
  for (int n = 1; n <= 8; ++n) EXPECT_TRUE(obj("Kesi" + std::to_string(n)).active_self());
  game_.frames(1);
  for (int n = 1; n <= 8; ++n) {
    bool gone = std::find(c.hidden.begin(), c.hidden.end(), n) != c.hidden.end();
    EXPECT_EQ(obj("Kesi" + std::to_string(n)).active_self(), !gone) << "Kesi" << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, Props,
                         ::testing::Values(PropCase{0, {}}, PropCase{107, {1}}, PropCase{109, {2}}, PropCase{110, {3}},
                                           PropCase{111, {4}}, PropCase{114, {5, 6}}, PropCase{117, {7}},
                                           PropCase{120, {8}}));

// Flag 114 takes away props 5 and 6, and 120 takes away 8. After a reload they are visible again
// until the first frame applies the stored flags.
TEST_F(Props, ARestoredGameLosesItsPropsAtTheFirstFrame) {
  set_flags({114, 120});
  game_.load("room");  // the store survives, the props come back as the scene has them
  EXPECT_TRUE(obj("Kesi5").active_self());
  game_.frames(1);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(obj("Kesi" + std::to_string(n)).active_self(), n != 5 && n != 6 && n != 8);
}

// No frame is run between the call and the check, unlike in the tests above.
TEST_F(Props, TheLeverAloneHidesKesi4) {
  ASSERT_TRUE(game_.call("MovesVesk.Idou09vesk"));
  EXPECT_FALSE(obj("Kesi4").active_self());
}

// Opening one item's close-up with a given set of flags.
struct OpenCase {
  int item;
  Flags flags;
  std::optional<float> page;  // nullopt: nothing opens
};

// An item opens only while its selection flag is set, and its state flags pick the page. Item 9
// shows 62500 with 88, 67500 once 105 is added and 70000 with 89 as well, but 88 and 89 without
// 105 match no row, so nothing opens.
const OpenCase kOpens[] = {
    {1, {1, 11, 78}, 0},       {1, {1, 11, 78, 79}, 2500},   {1, {1, 78}, std::nullopt},
    {2, {2, 12, 80}, 7500},    {2, {2, 80}, std::nullopt},   {3, {3, 13, 81}, 15000},
    {3, {3, 81}, std::nullopt}, {4, {4, 14, 82}, 22500},     {4, {4, 14}, std::nullopt},
    {5, {5, 15, 83}, 30000},   {5, {5, 15, 84}, 30000},      {5, {5, 15, 83, 84}, 32500},
    {5, {5, 15}, std::nullopt}, {6, {6, 16, 85}, 37500},     {7, {7, 17, 86}, 45000},
    {8, {8, 18, 87}, 52500},   {8, {8, 18, 87, 104}, 55000}, {9, {9, 19, 88}, 62500},
    {9, {9, 19, 88, 105}, 67500}, {9, {9, 19, 88, 105, 89}, 70000}, {9, {9, 19, 88, 89}, std::nullopt},
    {10, {10, 20, 90}, 72500}, {10, {10, 90}, std::nullopt},
};

class Opens : public room_test::RoomFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(Opens, TheSelectedItemOpensOnThePageOfItsFlags) {
  const OpenCase& c = GetParam();
  set_flags(c.flags);
  ASSERT_TRUE(game_.call("MoveAboutItemsVesk.OpenItem" + std::to_string(c.item)));
  // Where nothing opens, the strip must still be at its closed position.
  EXPECT_FLOAT_EQ(items_x(), c.page.value_or(-2500));
  EXPECT_EQ(flags(), c.flags);  // the selection stays
  EXPECT_TRUE(game_.sounds().empty());
  EXPECT_TRUE(game_.log().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryRow, Opens, ::testing::ValuesIn(kOpens));

// Flag 104 chooses the prepared page at 55000. Using the item clears 104 but keeps it held and
// selected, so it opens again, this time on the page at 52500.
TEST_F(Opens, Item8OpensPreparedUntilItsUseUnpreparesIt) {
  set_flags({8, 18, 87, 104});
  ASSERT_TRUE(game_.call("MoveAboutItemsVesk.OpenItem8"));
  EXPECT_FLOAT_EQ(items_x(), 55000);
  ASSERT_TRUE(game_.call("MovesVesk.Item8use1vesk"));
  ASSERT_TRUE(game_.call("MoveAboutItemsVesk.OpenItem8"));
  EXPECT_FLOAT_EQ(items_x(), 52500);
  EXPECT_TRUE(obj("Icon8_1").active_self());
}

}  // namespace
