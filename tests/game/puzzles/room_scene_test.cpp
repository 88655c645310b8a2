// The puzzles as the game's own scenes lay them out: every lock opened by taps on its
// view with the answer from the game's settings, the sequences' spots, the endings.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "game/puzzles/lock_answers.h"
#include "game/state/flag_stores.h"
#include "tests/game/puzzles/puzzle_scenes.h"
#include "tests/support/test_game.h"

namespace puzzle_tests {
namespace {

using game::Flag;
using testing_support::TestGame;

// The room with the greeting windows already seen, so that nothing covers the views.
void enter_room(TestGame& game) {
  // The title is loaded first to have a flag manager to write to. Both flags must be set before
  // veskroom1 loads, so that the room starts with them.
  game.load("vesktitle");
  game.frames(1);
  auto* flags = game::veskFlagManager::Instance(game.engine());
  flags->flags.set(Flag::StoryClosed, true);
  flags->flags.set(Flag::HowtoClosed, true);
  game.load("veskroom1");
  game.frames(1);
}

// Pads to three digits, so 21 gives "View021". Callers take substr(4), here "021", to build
// operation names such as "MovesVesk.STAGE021".
std::string view_name(long n) {
  char name[16];
  std::snprintf(name, sizeof name, "View%03ld", n);
  return name;
}

// Reads the view number from the name of the panel's parent: "View021" gives "021", and stol reads
// it in base 10 as 21 despite the leading zero. Returns -1 if the lock or its parent is not found;
// a parent name without digits after the fourth character makes stol throw.
long lock_view(TestGame& game, const std::string& lock) {
  engine::Object* panel = game.find(lock);
  if (!panel || !panel->parent()) return -1;
  return std::stol(panel->parent()->name().substr(4));
}

// All the locks run in one game, so flags set for or by one lock are still set for those after it.
TEST(RoomScene, EveryLockOpensByTapsWithTheAnswerFromTheSettings) {
  TestGame game;
  enter_room(game);
  for (const auto& lock : kExpectedLocks) {
    std::string name(lock.type);
    SCOPED_TRACE(name);
    long view = lock_view(game, name);
    ASSERT_GT(view, 0) << "the lock's panel lies on a view";
    ASSERT_TRUE(game.call("MovesVesk.STAGE" + view_name(view).substr(4)));
    auto answer = game.engine().settings()["locks"][name].get<std::vector<int>>();
    std::string base = "Canvas/PanelRooms/" + view_name(view) + "/" + name;
    // Positions start at zero and each tap adds one, so the answer's number is the number of taps:
    // 2, 0, 1 means two taps on B1, none on B2 and one on B3.
    for (size_t i = 0; i < answer.size(); ++i)
      for (int k = 0; k < answer[i]; ++k) ASSERT_TRUE(game.tap(base + "/B" + std::to_string(i + 1)));
    // A lock with a precondition refuses even the right answer while its flag is clear. The flag
    // is set directly here because the puzzle that would earn it is not played.
    if (lock.precondition >= 0) game::veskFlagManager::Instance(game.engine())->flags.set(static_cast<game::Flag>(lock.precondition), true);
    // Each symbol tap makes a sound of its own; dropping them leaves only the answer's sound to
    // compare.
    game.sounds();
    ASSERT_TRUE(game.tap(base + "/Answer"));
    EXPECT_EQ(game.sounds(), std::vector<int>{4});
    EXPECT_EQ(view_of(game.find("PanelRooms")->local_position.x), lock.success_view);
  }
}

TEST(RoomScene, TheSequencesStartFromTheirSpots) {
  TestGame game;
  enter_room(game);
  ASSERT_TRUE(game.call("MovesVesk.STAGE064"));
  ASSERT_TRUE(game.tap("V064_Anime1"));
  EXPECT_EQ(view_of(game.find("PanelRooms")->local_position.x), 52);
  // The view moves to 52 at the tap itself and to 51 only when the sequence has run, so the wait
  // must outlast it.
  game.wait(6.0);
  EXPECT_EQ(view_of(game.find("PanelRooms")->local_position.x), 51);
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(game.find("PANEL" + std::to_string(i))->active_self());
  ASSERT_TRUE(game.call("MovesVesk.STAGE056"));
  ASSERT_TRUE(game.tap("V056_Anime2"));
  EXPECT_EQ(view_of(game.find("PanelRooms")->local_position.x), 58);
  // By the end of this wait both the view and HASHIGO must have reached their final places; the
  // position is compared exactly.
  game.wait(9.6);
  EXPECT_EQ(view_of(game.find("PanelRooms")->local_position.x), 59);
  EXPECT_EQ(game.find("HASHIGO")->local_position, (engine::Vec3{0, 525, 0}));
}

// sound holds the cues expected from the first tap. It is empty for the second ending, where only
// the count of scene loads can show that the switch started once.
TEST(RoomScene, TwoQuickTapsOnAnEndingStartOneSwitch) {
  struct Case {
    int view;
    std::string spot, scene;
    std::vector<int> sound;
  };
  for (const Case& c : {Case{101, "V101_GameEnding1", "veskending1", {15}}, Case{21, "V021_GameEnding2", "veskending2", {}},
                        Case{90, "V090_GameEnding3", "veskending3", {18}}}) {
    SCOPED_TRACE(c.spot);
    // A new game for each case, since the one before finishes in an ending scene and not in the
    // room.
    TestGame game;
    enter_room(game);
    ASSERT_TRUE(game.call("MovesVesk.STAGE" + view_name(c.view).substr(4)));
    game.sounds();
    // Forgets the title and room loads made by enter_room, so that exactly one entry may remain
    // after the taps.
    game.platform().recorder().take_new("scenes");
    ASSERT_TRUE(game.tap(c.spot));
    EXPECT_EQ(game.sounds(), c.sound);
    // The controller is gone at once: the second tap finds nothing to run.
    ASSERT_TRUE(game.tap(c.spot));
    EXPECT_EQ(game.sounds(), std::vector<int>{});
    game.wait(7.0);
    auto loads = game.platform().recorder().take_new("scenes");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].get<std::string>(), c.scene);
    EXPECT_EQ(game.engine().scene_name(), c.scene);
  }
}

// A damaged ending file: the switch goes to the title instead, the log says why, and the
// title works (Continue is offered again).
TEST(RoomScene, AnEndingThatCannotLoadLeavesThePlayerOnTheTitle) {
  testing_support::TempDir content;
  // Everything except the scenes is linked rather than copied. The scenes need real copies,
  // because writing through a link would damage the game's own file.
  for (const auto& entry : std::filesystem::directory_iterator(CONTENT_DIR))
    if (entry.path().filename() != "scenes") std::filesystem::create_symlink(entry.path(), content.path() / entry.path().filename());
  std::filesystem::copy(std::string(CONTENT_DIR) + "/scenes", content.path() / "scenes");
  // 1e400 is valid JSON grammar but too large for a double, so the parser rejects the file. The
  // temporary stream closes at the end of this statement, so the damaged file is complete before
  // the game is built.
  std::ofstream(content.path() / "scenes" / "veskending1.json", std::ios::trunc) << "{\"objects\": [1e400]}";
  TestGame game(content.path());
  enter_room(game);
  ASSERT_TRUE(game.call("MovesVesk.STAGE101"));
  // Drops earlier messages, so what is found below was logged during the switch.
  game.log();
  ASSERT_TRUE(game.tap("V101_GameEnding1"));
  game.wait(7.0);
  EXPECT_EQ(game.engine().scene_name(), "vesktitle");
  auto log = game.log();
  // Looks for the text in any line, so other messages and their order do not matter.
  auto has = [&](const std::string& part) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("scenes/veskending1.json: bad JSON")) << ::testing::PrintToString(log);
  EXPECT_TRUE(has("cannot show scene veskending1; going to vesktitle instead")) << ::testing::PrintToString(log);
  EXPECT_TRUE(game.tap("Continue"));
}

}  // namespace
}  // namespace puzzle_tests
