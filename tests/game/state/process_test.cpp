// Progress across real processes sharing one data folder, including a process killed
// outright right after the frame in which the player saved.
#include <csignal>
#include <fstream>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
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
  // Starts the game on a script; returns its process id.
  pid_t start(const std::string& script_text, const std::string& name) {
    auto script = data.path() / (name + ".txt");
    std::ofstream(script) << script_text;
    pid_t pid = fork();
    if (pid == 0) {
      std::string log = (data.path() / (name + ".log")).string();
      FILE* f = std::freopen(log.c_str(), "w", stderr);
      (void)f;
      execl(ESCAPE_ROOM_BIN, ESCAPE_ROOM_BIN, "--headless", "--content", content.path().c_str(), "--start-scene", "saver",
            "--data-dir", data.path().c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }
  int finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  std::string log_of(const std::string& name) {
    std::ifstream in(data.path() / (name + ".log"));
    return std::string((std::istreambuf_iterator<char>(in)), {});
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
  pid_t first = start("set flag 5 1\nset flag 147 1\ncall MovesWindowVesk.Save\nwait 3600\n", "first");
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
  kill(first, SIGKILL);
  int status = finish(first);
  ASSERT_TRUE(saved) << log_of("first");
  EXPECT_TRUE(WIFSIGNALED(status));
  engine::Prefs stored(file, nullptr);
  EXPECT_EQ(stored.values().size(), 256u);
  EXPECT_EQ(stored.get_int("veskflag005"), 1);

  pid_t second = start("call MovesTitleVesk.LoadScene\nwait 5\nexpect scene veskroom1\nexpect flag 5 1\n"
                       "expect flag 147 1\nexpect flag 6 0\n",
                       "second");
  int rc = finish(second);
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << log_of("second");
}

TEST_F(Processes, ASwitchWithIntervalTwoChangesTheSceneTwoSecondsAndAFrameLater) {
  pid_t run = start("call MovesTitleVesk.NewScene\nwait 2\nexpect scene saver\nframes 1\nexpect scene veskroom1\n", "fade");
  int rc = finish(run);
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << log_of("fade");
}

}  // namespace
}  // namespace state_tests
