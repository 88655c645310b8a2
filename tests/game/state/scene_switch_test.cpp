// Every scene switch of the game lands on its frame: the caller, its fade written out
// here, the old scene still up one frame before and the new one in at that frame.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace state_tests {
namespace {

using testing_support::TestGame;

struct Switch {
  const char* caller;
  const char* from;
  const char* op;        // run as a button would, inside a frame
  double fade_seconds;   // each way: dark by then, then the load
  const char* to;
};

// The switch is asked for in the frame the operation runs; the veil darkens one frame
// every 1/60 s and the load comes in the frame after it is fully dark.
int frames_to_load(double seconds) { return static_cast<int>(std::lround(seconds * 60)) + 1; }

TEST(SceneSwitches, EachLandsOnTheFrameItsFadeEnds) {
  const Switch switches[] = {
      {"the room's first ending", "veskroom1", "MovesVesk.GameEnding1", 3.0, "veskending1"},
      {"the room's second ending", "veskroom1", "MovesVesk.GameEnding2", 3.0, "veskending2"},
      {"the room's third ending", "veskroom1", "MovesVesk.GameEnding3", 3.0, "veskending3"},
      {"the room's window back to the title", "veskroom1", "TitleDaiarogu.PushYesBot", 2.0, "vesktitle"},
      {"the title's new game", "vesktitle", "MovesTitleVesk.NewScene", 2.0, "veskroom1"},
      {"the title's continue", "vesktitle", "MovesTitleVesk.LoadScene", 2.0, "veskroom1"},
      {"an ending's title button", "veskending1", "MoveEndVesk.OnTitle", 3.0, "vesktitle"},
      {"an ending's title button past the ad", "veskending2", "AdEndScreen.AdTitle", 2.0, "vesktitle"},
      {"the consent screen's answer", "gdpr", "gdprSystem.YesButton", 3.0, "vesktitle"},
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.caller);
    TestGame game;
    game.load(s.from);
    game.frames(2);
    ASSERT_TRUE(game.call(s.op));
    int due = frames_to_load(s.fade_seconds);
    game.frames(due - 1);
    EXPECT_EQ(game.engine().scene_name(), s.from) << "switched before its fade of " << s.fade_seconds << " s ended";
    game.frames(1);
    EXPECT_EQ(game.engine().scene_name(), s.to) << "not switched when its fade of " << s.fade_seconds << " s ended";
  }
}

}  // namespace
}  // namespace state_tests
