// The room model: which buttons a scene offers where, one tap from a state, and taps
// written as a console script.
#include <gtest/gtest.h>

#include "tests/support/test_game.h"
#include "tests/tools/checker/fixture_rooms.h"
#include "tools/checker/verdict.h"

namespace checker_tests {
namespace {

using testing_support::FixtureContent;

// Looks a button up by its full path, nullptr when there is none. The pointer goes into the room's
// own list, so the room must outlive it.
const checker::Move* find_move(const checker::Room& room, const std::string& button) {
  for (const auto& m : room.moves())
    if (m.button == button) return &m;
  return nullptr;
}

TEST(Room, PlacesEachButtonAtItsViewOrPage) {
  struct Case {
    const char* button;
    int view, page;  // view 0: over any view; page -2: with or without a close-up
  };
  for (bool inside : {false, true}) {
    SCOPED_TRACE(inside ? "close-up strip inside view 1" : "close-up strip over every view");
    FixtureContent content;
    content.scene("veskroom1", spyglass_room(inside));
    checker::Room room;
    ASSERT_EQ(room.load(content.path()), "");
    // Only the last row depends on where the strip hangs. Inside view 1 its button has view 1 in
    // its path and belongs to that view; under Canvas/CloseUp it has no view of its own and gets
    // 0. It is on page 0 both times.
    const Case cases[] = {
        {"Canvas/PanelRooms/View001/Right", 1, -2},
        {"Canvas/PanelRooms/View002/Spyglass", 2, -2},
        {inside ? "Canvas/PanelRooms/View001/PanelItems/Page0/Out1" : "Canvas/CloseUp/PanelItems/Page0/Out1",
         inside ? 1 : 0, 0},
    };
    for (const Case& c : cases) {
      const checker::Move* m = find_move(room, c.button);
      // Stops here on a null, since the next lines read through the pointer.
      ASSERT_TRUE(m) << c.button;
      EXPECT_EQ(m->view, c.view) << c.button;
      EXPECT_EQ(m->page, c.page) << c.button;
    }
    // Page 0's button is offered over view 2 only where the strip is over every view.
    const auto& over2 = room.offered_at(2, 0);
    EXPECT_EQ(over2.size(), inside ? 0u : 1u);
    EXPECT_EQ(room.new_game().view, 1);
    // In a state, -1 means no close-up is open; the -2 of a move above means that it does not
    // matter.
    EXPECT_EQ(room.new_game().page, -1);
  }
}

TEST(Room, StepsFromAnyStateAndWritesTapsAsAScript) {
  FixtureContent content;
  // A short way to an ending: the lever on view 1 leads to 38, the opening there to 40, and Out1
  // on 40 ends the game.
  content.scene("veskroom1", room({{1, nlohmann::json::array({button("Lever", "MovesVesk.Idou09vesk")})},
                                   {38, {button("Opening", "MovesVesk.Idou11vesk"), button("Back", "MovesVesk.STAGE001")}},
                                   {40, {button("Out1", "MovesVesk.GameEnding1"), button("Back40", "MovesVesk.STAGE038")}}}));
  checker::Room room;
  ASSERT_EQ(room.load(content.path()), "");
  // Finds a move by the end of its button's path, the first match winning, so a name must not end
  // another's. An ASSERT cannot stand in a lambda that returns a value, so an unknown name adds a
  // failure and gives index 0.
  auto index = [&](const char* name) {
    for (size_t i = 0; i < room.moves().size(); ++i)
      if (room.moves()[i].button.ends_with(name)) return i;
    ADD_FAILURE() << name;
    return size_t{0};
  };
  // The opening does nothing before the lever; from a state holding the lever's flag,
  // as if it had been pulled, it shows view 40.
  checker::State at38;
  at38.view = 38;
  // A button whose condition does not hold is still a valid step: the state comes back unchanged,
  // with no error.
  EXPECT_EQ(room.step(at38, index("Opening")), at38);
  checker::set_bit(at38.flags, 111);
  checker::State after = room.step(at38, index("Opening"));
  EXPECT_EQ(after.view, 40);
  // The opening reads the lever's flag without clearing it, and sets none of its own.
  EXPECT_EQ(after.flags, at38.flags);
  // A state is taken as given, whatever the one before left behind.
  checker::State home = room.new_game();
  after = room.step(home, index("Lever"));
  EXPECT_EQ(after.view, 38);
  EXPECT_TRUE(checker::bit(after.flags, 111));
  // The same step from the same state gives the same result, so the first run left nothing behind
  // in the room, flag 111 included.
  EXPECT_EQ(room.step(home, index("Lever")), after);

  // Taps are indexes into the room's moves. Each becomes two lines in the script: its operation
  // after a #, then the button's full path.
  const std::vector<int> taps = {static_cast<int>(index("Lever")), static_cast<int>(index("Opening")),
                                 static_cast<int>(index("Out1"))};
  EXPECT_EQ(room.script(taps),
            "# MovesVesk.Idou09vesk\ntap Canvas/PanelRooms/View001/Lever\n"
            "# MovesVesk.Idou11vesk\ntap Canvas/PanelRooms/View038/Opening\n"
            "# MovesVesk.GameEnding1\ntap Canvas/PanelRooms/View040/Out1\n");
}

TEST(Room, EntersALocksConfiguredAnswerInItsScript) {
  FixtureContent content;
  content.scene("veskroom1", room({{5, with(endings(), {button("Back", "MovesVesk.STAGE001")})}},
                                  nlohmann::json::array({lock1()})));
  // The answers have to be in the settings before the room is loaded, as the script takes the
  // lock's symbols from them.
  content.settings(nlohmann::json{{"locks", lock_answers()}}.dump());
  checker::Room room;
  ASSERT_EQ(room.load(content.path()), "");
  const auto v = checker::check(room);
  // Empty when no way to ending 1 was found, and it is dereferenced next.
  ASSERT_TRUE(v.shortest[1]);
  // The search counts the lock as one move, but the script writes out every press: B1, B3, B3, B4
  // and then Answer, five taps under one # line. A symbol that comes twice is tapped twice.
  EXPECT_EQ(room.script(*v.shortest[1]),
            "# Veskbox1Answer.AnswerButton\ntap Canvas/Veskbox1Answer/B1\ntap Canvas/Veskbox1Answer/B3\n"
            "tap Canvas/Veskbox1Answer/B3\ntap Canvas/Veskbox1Answer/B4\ntap Canvas/Veskbox1Answer/Answer\n"
            "# MovesVesk.GameEnding1\ntap Canvas/PanelRooms/View005/Out1\n");
}

TEST(Room, SaysWhyARoomCannotBeLoaded) {
  struct Case {
    const char* name;
    std::string scene;
    const char* error;
  };
  // Both scenes are valid JSON, so these errors come from what the scene holds. The second names
  // the object's full path and the operation, enough to find it in the file.
  const Case cases[] = {
      {"no view strip", scene(nlohmann::json::array()), "the room scene has no PanelRooms or no PanelItems"},
      {"a button whose operation does not exist",
       room({{1, nlohmann::json::array({button("Odd", "MovesVesk.NoSuchOperation")})}}),
       "scenes/veskroom1.json: object Canvas/PanelRooms/View001/Odd: unknown operation MovesVesk.NoSuchOperation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureContent content;
    content.scene("veskroom1", c.scene);
    checker::Room room;
    EXPECT_EQ(room.load(content.path()), c.error);
  }
  // No room scene at all, a scene cut short, settings the game would not start on.
  FixtureContent empty;
  EXPECT_EQ(checker::Room().load(empty.path()), "scenes/veskroom1.json: no such scene file");
  FixtureContent cut;
  // The first ten characters of a valid scene, so the JSON breaks off before its end.
  cut.scene("veskroom1", scene(nlohmann::json::array()).substr(0, 10));
  EXPECT_EQ(checker::Room().load(cut.path()).rfind("scenes/veskroom1.json: bad JSON: ", 0), 0u);
  FixtureContent broken;
  // The scene is good here, so load must pass on the error of the settings.
  broken.scene("veskroom1", room({{1, nlohmann::json::array({button("Lever", "MovesVesk.Idou09vesk")})}}));
  broken.settings("{\"locks\": ");
  EXPECT_EQ(checker::Room().load(broken.path()).rfind("settings.json: bad JSON: ", 0), 0u);
}

}  // namespace
}  // namespace checker_tests
