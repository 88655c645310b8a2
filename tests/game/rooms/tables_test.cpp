// The operation families of the room's components, and the page operations' positions.
#include <set>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "game/items/actions_table.h"
#include "game/state/strips.h"
#include "game/rooms/navigation_table.h"
#include "tests/game/rooms/room_fixture.h"

namespace {

// Compares the operations registered for the room's components with names built here, then calls
// the page operations and checks where they leave the strips. The page list serves both tests: as
// a set it is part of the expected names, and as a sequence it gives each page its index and so
// its position. Whole sets are compared, so an operation that is missing and one that is extra
// both fail.
std::vector<std::string> page_names() {
  // In strip order: items 1..7 three pages each, items 8 and 9 four, item 10 twelve.
  const int counts[] = {3, 3, 3, 3, 3, 3, 3, 4, 4, 12};
  std::vector<std::string> out;
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= counts[i - 1]; ++j) out.push_back("ITEM" + std::to_string(i) + "_" + std::to_string(j));
  return out;
}

// Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result; an
// unknown type gives an empty set, which then fails the caller's comparison. Order and repeats in
// op_order are lost in the set.
std::set<std::string> ops_of(const char* type) {
  const engine::TypeInfo* info = engine::Registry::global().find(type);
  EXPECT_NE(info, nullptr) << type;
  return info ? std::set<std::string>(info->op_order.begin(), info->op_order.end()) : std::set<std::string>{};
}

TEST(Families, EachComponentHasExactlyItsOperations) {
  std::set<std::string> moves;
  for (int n = 1; n <= 210; ++n) {
    char s[16];
    std::snprintf(s, sizeof s, "STAGE%03d", n);
    moves.insert(s);
  }
  for (const auto& p : page_names()) moves.insert(p);
  // Numbers are padded to two digits here, to three in the STAGE names and not at all in the page
  // names.
  for (int n = 1; n <= 23; ++n) {
    char s[16];
    std::snprintf(s, sizeof s, "Idou%02dvesk", n);
    moves.insert(s);
  }
  for (const char* op :
       {"LRbox1vesk", "Item1get1vesk", "Item1get2vesk", "Item2get1vesk", "Item3get1vesk", "Item4get1vesk", "Item4get2trum",
        "Item5get1vesk", "Item5get2vesk", "Item5get3vesk", "Item6get1vesk", "Item7get1vesk", "Item8get1vesk",
        "Item8get2trum", "Item9get1vesk", "Item9get2vesk", "Item10get1vesk", "Item1use1vesk", "Item1use2vesk",
        "Item1use3vesk", "Item1use4vesk", "Item2use1vesk", "Item3use1vesk", "Item3use2trum", "Item4use1vesk",
        "Item5use1vesk", "Item5use2vesk", "Item6use1vesk", "Item7use1vesk", "Item8use1vesk", "Item8use2vesk",
        "Item9use1vesk", "Item9use2vesk", "Item10use1vesk", "Item10use2trum", "Oyuwaku", "MizuPlay", "MizuStop", "Save",
        "GameEnding1", "GameEnding2", "GameEnding3"})
    moves.insert(op);
  EXPECT_EQ(ops_of("MovesVesk"), moves);
  // The rule tables behind the movement and item operations hold one row each.
  EXPECT_EQ(std::size(game::navigation::kMovementRules), 24u);
  // The names above add up to the same sizes: 23 Idou operations and LRbox1vesk make 24; 16 get
  // operations, 18 use operations and Oyuwaku make 35.
  EXPECT_EQ(std::size(game::items::kItemRules), 35u);

  auto pages = page_names();
  std::set<std::string> viewer(pages.begin(), pages.end());
  for (int n = 1; n <= 10; ++n) viewer.insert("OpenItem" + std::to_string(n));
  EXPECT_EQ(ops_of("MoveAboutItemsVesk"), viewer);

  std::set<std::string> bar = {"ITEM_CLOSE"};
  for (int n = 1; n <= 10; ++n) {
    char s[16];
    std::snprintf(s, sizeof s, "ITEM%02dwaku", n);
    bar.insert(s);
  }
  EXPECT_EQ(ops_of("ItemWakuVesk"), bar);
}

using Pages = room_test::RoomFixture;

// Each component registers its own page operations, so both are run through the full list. No
// reset comes between calls, so every operation has to set an absolute position: the second
// component's first call must bring the strip from 100000 back to 0.
TEST_F(Pages, BothComponentsPutPageKAt2500K) {
  auto names = page_names();
  // Checked first because the loop below takes a page's position from its index; a wrong order
  // would make those results meaningless.
  ASSERT_EQ(std::vector<std::string>(game::strips::kPageNames.begin(), game::strips::kPageNames.end()), names)
      << "the game's pages, in strip order";
  for (const char* type : {"MovesVesk", "MoveAboutItemsVesk"}) {
    for (size_t k = 0; k < names.size(); ++k) {
      ASSERT_TRUE(game_.call(std::string(type) + "." + names[k]));
      EXPECT_EQ(obj("PanelItems").local_position, (engine::Vec3{2500.0f * static_cast<float>(k), 0, 0}))
          << type << "." << names[k];
    }
  }
  // The last call was page 40, and 40 * 2500 is 100000.
  EXPECT_FLOAT_EQ(items_x(), 100000);  // ITEM10_12
  EXPECT_FLOAT_EQ(rooms_x(), 0);       // the view strip never moves with a page
  // Turning to a page is silent and leaves no trace in the flags, unlike a pickup that opens the
  // same page.
  EXPECT_TRUE(game_.sounds().empty());
  EXPECT_TRUE(flags().empty());
}

}  // namespace
