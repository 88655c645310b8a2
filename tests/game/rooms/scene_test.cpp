// The real room scene: both strips laid out, every operation on a button, no view
// without a way back, a short play by taps, and the console script played on it.
#include <fstream>
#include <map>
#include <queue>
#include <set>
#include <sstream>

#include "app/app.h"
#include "engine/registry.h"
#include "game/items/actions_table.h"
#include "game/rooms/navigation_table.h"
#include "game/state/flag_stores.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

// The room scene with the story and how-to windows already closed once, as a player
// who comes back to it sees it.
void load_room(TestGame& game) {
  // The flag store is reachable only once a scene is loaded, so the first load provides it and the
  // second builds the room with both flags already set.
  game.load("veskroom1");
  auto* store = game::veskFlagManager::Instance(game.engine());
  ASSERT_NE(store, nullptr);
  store->flags.set(game::Flag::StoryClosed, true);
  store->flags.set(game::Flag::HowtoClosed, true);
  game.load("veskroom1");
  game.frames(2);
  game.sounds();
}

// Goes depth first, parent before children, and does not look at whether an object is active, so
// buttons on hidden objects are found too.
void walk(const engine::Object& o, const std::function<void(const engine::Object&)>& visit) {
  visit(o);
  for (const auto& c : o.children()) walk(*c, visit);
}

// Every "Type.Op" that some button of the scene calls, with the objects that carry it.
std::map<std::string, std::vector<const engine::Object*>> bound_ops(engine::Engine& e) {
  // A button with several calls is filed once under each of them. The pointers belong to the
  // loaded scene and must not be used after another load.
  std::map<std::string, std::vector<const engine::Object*>> out;
  for (const auto& root : e.scene().roots())
    walk(*root, [&](const engine::Object& o) {
      if (o.button)
        for (const auto& b : o.button->on_click) out[b.type + "." + b.op].push_back(&o);
    });
  return out;
}

// Climbs from the object itself to the child of PanelRooms that holds it and reads the number from
// its name: "View028" gives 28. A button outside the view strip gives 0, which the caller takes as
// no view.
int view_of(const engine::Object* o) {
  for (; o; o = o->parent())
    if (o->parent() && o->parent()->name() == "PanelRooms" && o->name().rfind("View", 0) == 0)
      return std::stoi(o->name().substr(4));
  return 0;
}

// The two strips are laid out in opposite directions: view n lies at 2500 * (n - 1), page k at
// -2500 * k. View 1 therefore shows with its strip at 0, while the page strip at -2500 puts even
// the first page off centre, which is the closed state.
TEST(RoomScene, StripsStartAtViewOneAndClosedWithEveryViewAndPageInPlace) {
  TestGame game;
  game.load("veskroom1");
  engine::Object* rooms = game.find("Canvas/PanelRooms");
  engine::Object* pages = game.find("Canvas/CloseUp/PanelItems");
  ASSERT_NE(rooms, nullptr);
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(rooms->local_position, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(pages->local_position, (engine::Vec3{-2500, 0, 0}));
  for (int n = 1; n <= 210; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "View%03d", n);
    engine::Object* v = rooms->find_child(name);
    ASSERT_NE(v, nullptr) << name;
    EXPECT_FLOAT_EQ(v->local_position.x, 2500.0f * static_cast<float>(n - 1)) << name;
    ASSERT_TRUE(v->image.has_value()) << name;
    EXPECT_FALSE(v->image->picture.empty()) << name;
  }
  // Pages per item, 41 in all. k runs on across the items and is not reset, so ITEM2_1 is page 3
  // at -7500 and ITEM10_12 is page 40 at -100000.
  const int counts[] = {3, 3, 3, 3, 3, 3, 3, 4, 4, 12};
  int k = 0;
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= counts[i - 1]; ++j, ++k) {
      std::string name = "ITEM" + std::to_string(i) + "_" + std::to_string(j);
      engine::Object* p = pages->find_child(name);
      ASSERT_NE(p, nullptr) << name;
      EXPECT_FLOAT_EQ(p->local_position.x, -2500.0f * static_cast<float>(k)) << name;
    }
  // Looking pages up by name cannot notice a surplus one; the count does.
  EXPECT_EQ(pages->children().size(), 41u);
  for (const char* name : {"Kesi1", "Kesi8", "Waku1", "Waku10", "Item1", "Item10", "Icon1_1", "Icon5_1", "Icon8_1",
                           "Icon9_1", "MIZU1"})
    EXPECT_NE(game.find(name), nullptr) << name;
}

// The operations come from the registry, not from a list kept here, so a newly registered one
// without a button fails this test.
TEST(RoomScene, EveryOperationOfTheRoomAndTheBarIsOnAButton) {
  TestGame game;
  game.load("veskroom1");
  auto bound = bound_ops(game.engine());
  for (const char* type : {"MovesVesk", "MoveAboutItemsVesk", "ItemWakuVesk"}) {
    const engine::TypeInfo* info = engine::Registry::global().find(type);
    ASSERT_NE(info, nullptr);
    for (const auto& op : info->op_order) {
      // Oyuwaku is the delayed step of Item3use2trum; a button for it would open the
      // place behind the lever before the lever is pulled.
      if (op == "Oyuwaku") {
        EXPECT_FALSE(bound.count("MovesVesk.Oyuwaku"));
        continue;
      }
      EXPECT_TRUE(bound.count(std::string(type) + "." + op)) << type << "." << op;
    }
  }
}

// Where a MovesVesk operation can lead: its own view, or every view of its rule's cases.
std::set<int> targets(const std::string& op) {
  // The conditions of the cases are ignored, so the result holds each view the operation may show
  // under some state of the flags. "STAGE003" gives 3 from its name alone; an operation with no
  // rule, such as a page or Save, gives an empty set.
  std::set<int> out;
  if (op.rfind("STAGE", 0) == 0) out.insert(std::stoi(op.substr(5)));
  const game::rules::Rule* r = game::rules::find_rule(game::navigation::kMovementRules, op);
  if (!r) r = game::rules::find_rule(game::items::kItemRules, op);
  if (r)
    for (const auto& c : r->cases)
      for (const auto& e : c.effects)
        if (e.what == game::rules::Do::View) out.insert(e.n);
  return out;
}

// Treats views as nodes and buttons as edges. Since targets ignores conditions, this proves that a
// route of buttons exists, not that the flags allow it at a given moment.
TEST(RoomScene, FromEveryViewTheButtonsLeadBackToTheStart) {
  TestGame game;
  game.load("veskroom1");
  std::map<int, std::set<int>> edges;
  for (const auto& [op, owners] : bound_ops(game.engine())) {
    // The prefix is ten characters long, which is why substr(10) below leaves the bare operation
    // name.
    if (op.rfind("MovesVesk.", 0) != 0) continue;
    for (const engine::Object* o : owners)
      if (int from = view_of(o))
        for (int to : targets(op.substr(10)))
          if (to != from) edges[from].insert(to);
  }
  // Walk the arrows backwards from view 1: every view must be among those that reach it.
  std::map<int, std::set<int>> back;
  for (const auto& [from, tos] : edges)
    for (int to : tos) back[to].insert(from);
  // One search backwards from view 1 answers for all the views at once, where going forwards would
  // take a search from each. A view is queued only when first inserted, so loops between views
  // cannot keep the search running.
  std::set<int> reach = {1};
  std::queue<int> todo;
  todo.push(1);
  while (!todo.empty()) {
    int v = todo.front();
    todo.pop();
    for (int w : back[v])
      if (reach.insert(w).second) todo.push(w);
  }
  for (int n = 1; n <= 210; ++n) EXPECT_TRUE(reach.count(n)) << "no way from view " << n << " back to view 1";
}

// Each tap depends on the state the one before it left, so the order is part of the test: the item
// must be picked up, its page closed and its slot selected before it can be used on view 28.
TEST(RoomScene, APickupAndAUseByTaps) {
  TestGame game;
  load_room(game);
  auto& flags = game::veskFlagManager::Instance(game.engine())->flags;
  ASSERT_TRUE(game.tap("V001_Idou22vesk"));
  // View 100 shows with the strip at 99 steps of 2500, as view 1 needs none.
  EXPECT_FLOAT_EQ(game.find("PanelRooms")->local_position.x, -2500.0f * 99);
  ASSERT_TRUE(game.tap("V100_Item1get1vesk"));
  EXPECT_TRUE(flags[game::Flag::PickedItem1]);
  EXPECT_EQ(game.sounds(), std::vector<int>{1});
  // The pickup opens page ITEM1_1, which is page 0 and so puts the page strip at 0; closing it
  // brings back -2500.
  EXPECT_FLOAT_EQ(game.find("PanelItems")->local_position.x, 0);
  EXPECT_TRUE(game.find("Item1")->active_in_hierarchy());
  ASSERT_TRUE(game.tap("ITEM1_1_Close"));
  EXPECT_FLOAT_EQ(game.find("PanelItems")->local_position.x, -2500);
  ASSERT_TRUE(game.tap("Slot1"));
  EXPECT_TRUE(flags[game::Flag::SelectItem1]);
  EXPECT_TRUE(game.find("Waku1")->active_in_hierarchy());
  // The arrow tapped here belongs to view 102, not to view 100 where the pickup button was.
  ASSERT_TRUE(game.tap("V102_Back"));
  ASSERT_TRUE(game.tap("V001_Idou07vesk"));
  ASSERT_TRUE(game.tap("V028_Item1use1vesk"));
  // The strip now stands at view 29, one past the view whose button was tapped. The use also
  // records its flag and hides the frame, the slot picture and the prop.
  EXPECT_FLOAT_EQ(game.find("PanelRooms")->local_position.x, -2500.0f * 28);
  EXPECT_TRUE(flags[game::Flag::Item1Use1Done]);
  EXPECT_FALSE(game.find("Waku1")->active_in_hierarchy());
  EXPECT_FALSE(game.find("Item1")->active_in_hierarchy());
  EXPECT_FALSE(game.find("Kesi2")->active_in_hierarchy());
  EXPECT_EQ(game.sounds(), (std::vector<int>{8, 8, 4}));  // close, select, use
}

// The script's text is passed in as input, with "-" in place of a file name. A temporary data
// folder keeps the run apart from saved games, and both output streams are printed if the exit
// code is not 0.
TEST(RoomScene, ConsoleWalkScriptPasses) {
  std::ifstream file(std::string(SCRIPTS_DIR) + "/rooms_walk.txt");
  ASSERT_TRUE(file) << "tests/scripts/rooms_walk.txt";
  std::stringstream script;
  script << file.rdbuf();
  testing_support::TempDir data;
  auto r = testing_support::run_app({"--headless", "--content", CONTENT_DIR, "--start-scene", "veskroom1", "--data-dir",
                                     data.path().string(), "--script", "-"},
                                    script.str());
  EXPECT_EQ(r.exit_code, 0) << r.err << "\n" << r.out;
}

}  // namespace
