// Progress across real processes sharing one data folder, including a process killed
// outright right after the frame in which the player saved.
#include <csignal>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "tests/game/state/managers_fixture.h"
#include "tests/support/test_game.h"

namespace state_tests {
namespace {

using testing_support::FixtureContent;
using testing_support::TempDir;

class Processes : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("saver", scene_with_managers(
                               R"({"name": "Controls", "components": [{"type": "MovesWindowVesk"}, {"type": "MovesTitleVesk"}]})"));
    content.scene("veskroom1", scene_with_managers(R"({"name": "Room"})"));
  }
  // The game started on a script, in a process of its own.
  std::unique_ptr<testing_support::RunningProgram> start(const std::string& script_text, const std::string& name) {
    auto script = data.path() / (name + ".txt");
    std::ofstream(script) << script_text;
    return std::make_unique<testing_support::RunningProgram>(std::vector<std::string>{
        "--headless", "--content", content.path().string(), "--start-scene", "saver", "--data-dir",
        data.path().string(), "--script", script.string()});
  }
  FixtureContent content;
  TempDir data;
};

TEST_F(Processes, ASaveSurvivesTheProcessBeingKilledRightAfterIt) {
  auto file = data.path() / "prefs.json";
  // The store commits by renaming its new file into place: that rename is the signal
  // to kill the process, which then waits on its script's long wait.
  int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, data.path().c_str(), IN_MOVED_TO), 0);
  auto first = start("set flag 5 1\nset flag 147 1\ncall MovesWindowVesk.Save\nwait 3600\n", "first");
  ASSERT_TRUE(first->started());
  bool saved = false;
  pollfd ready{watch, POLLIN, 0};
  // The minute is only a guard against a game that never saves.
  while (!saved && poll(&ready, 1, 60000) > 0) {
    char events[4096];
    if (read(watch, events, sizeof events) <= 0) break;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) saved = engine::Prefs(file, nullptr).get_int("veskflag147") == 1;
  }
  close(watch);
  first->kill();
  auto killed = first->finish();
  ASSERT_TRUE(saved) << killed.err;
  EXPECT_EQ(killed.signal, SIGKILL);
  engine::Prefs stored(file, nullptr);
  EXPECT_EQ(stored.values().size(), 256u);
  EXPECT_EQ(stored.get_int("veskflag005"), 1);

  auto second = start("call MovesTitleVesk.LoadScene\nwait 5\nexpect scene veskroom1\nexpect flag 5 1\n"
                      "expect flag 147 1\nexpect flag 6 0\n",
                      "second")
                    ->finish();
  EXPECT_EQ(second.exit_code, 0) << second.err;
}

TEST_F(Processes, ASwitchWithIntervalTwoChangesTheSceneTwoSecondsAndAFrameLater) {
  auto run = start("call MovesTitleVesk.NewScene\nwait 2\nexpect scene saver\nframes 1\nexpect scene veskroom1\n", "fade")
                 ->finish();
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

}  // namespace
}  // namespace state_tests
