// Background music: on/off by flag 149 at creation, restart, stop, volume and slider, the window.
#include <gtest/gtest.h>

#include "tests/game/shell/shell_fixture.h"

namespace shell_tests {
namespace {

// The scene's music starts at volume 0.6; its slider's own value (1) is overwritten at creation.
std::string music_scene(const char* marker) {
  // The marker is an object whose name differs between the two music scenes. The slider's event
  // calls click_slider, so moving it through the engine reaches the manager as a player's drag
  // would.
  return scene(std::string(R"({"name": "Canvas", "children": [
    {"name": ")") + marker + R"(", "size": [1, 1]},
    {"name": "BgmWindow", "size": [100, 100], "pos": [-4500, 0]},
    {"name": "slider3", "size": [400, 40], "image": {},
     "slider": {"value": 1, "min": 0, "max": 1, "on_value_changed": [{"op": "BgmManagerVesk.click_slider", "object": "Canvas/Music"}]}},
    {"name": "Music", "children": [{"name": "Source_BGM", "components": [{"type": "AudioSource",
        "fields": {"clip": "audio/music_room.ogg", "loop": true, "volume": 0.6}}]}],
     "components": [{"type": "BgmManagerVesk", "fields": {"BgmWindow": "Canvas/BgmWindow",
        "Source_BGM": "Canvas/Music/Source_BGM", "slider3": "Canvas/slider3"}}]}]})");
}

// The game is held in an optional so that it is built after the scenes are written. It is declared
// after content and is therefore destroyed first, while the folder still exists.
class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("room", music_scene("Room"));
    content.scene("ending", music_scene("Ending"));
    content.scene("empty", scene(""));
    game.emplace(content.path());
  }
  // The manager reads the flag when it is created, so the flag has to be in place before the room
  // loads. The empty scene makes the flag store available for that without starting any music.
  void start(bool music_off) {
    game->load("empty");
    flags(*game).flags.set(game::Flag::BgmOff, music_off);
    game->load("room");
    game->frames(1);
    game->sounds();
  }
  // Refers to the platform's live state: a test that compares before and after must copy the value
  // first, as they do with starts.
  const platform::MusicState& music() { return game->platform().music(); }
  float slider() { return game->find("slider3")->slider->value; }
  FixtureContent content;
  std::optional<TestGame> game;
};

TEST_F(Music, StartsAtCreationUnlessSwitchedOffAndTheSliderShowsTheScenesVolume) {
  // Both passes use the same game, so starts are counted as a difference; the second pass also
  // shows that music from the first does not play on.
  for (bool off : {false, true}) {
    SCOPED_TRACE(off ? "flag 149 set" : "flag 149 clear");
    int starts = music().starts;
    start(off);
    EXPECT_EQ(music().playing, !off);
    EXPECT_EQ(music().starts - starts, off ? 0 : 1);
    if (!off) {
      EXPECT_EQ(music().clip, "audio/music_room.ogg");
      EXPECT_FLOAT_EQ(music().volume, 0.6f);
    }
    // Checked in both passes: the slider takes the source's volume even when the music stays off.
    EXPECT_FLOAT_EQ(slider(), 0.6f);
  }
}

// Playing while already playing must count as a new start, which tells a restart from a call that
// is ignored.
TEST_F(Music, PlayRestartsFromTheBeginningAndClearsTheFlagStopSetsIt) {
  start(false);
  int starts = music().starts;
  ASSERT_TRUE(game->call("BgmManagerVesk.BgmPlay"));  // while playing
  EXPECT_EQ(music().starts, starts + 1);
  EXPECT_TRUE(music().playing);
  ASSERT_TRUE(game->call("BgmManagerVesk.BgmStop"));
  EXPECT_FALSE(music().playing);
  EXPECT_TRUE(flags(*game).flags[game::Flag::BgmOff]);
  ASSERT_TRUE(game->call("BgmManagerVesk.BgmPlay"));
  EXPECT_TRUE(music().playing);
  EXPECT_FALSE(flags(*game).flags[game::Flag::BgmOff]);
  EXPECT_EQ(game->sounds(), std::vector<int>{}) << "on and off play no effect";
}

// Two kinds of state part here: the off switch is a flag and outlives the scene, while the volume
// belongs to the scene's own source. The 0.2 set in the room is therefore gone in the ending,
// which plays at its 0.6.
TEST_F(Music, TheOffSwitchTravelsToTheNextSceneTheVolumeDoesNot) {
  start(false);
  game->engine().slide(*game->find("slider3"), 0.2f);
  EXPECT_FLOAT_EQ(music().volume, 0.2f);
  ASSERT_TRUE(game->call("BgmManagerVesk.BgmStop"));
  game->engine().load_scene_now("ending");
  EXPECT_FALSE(music().playing) << "the ending starts silent";
  ASSERT_TRUE(game->call("BgmManagerVesk.BgmPlay"));
  EXPECT_FLOAT_EQ(music().volume, 0.6f) << "each scene starts at its own volume";
  EXPECT_FLOAT_EQ(slider(), 0.6f);
}

// Covers three ways to the same volume: a direct argument, a slide that fires the slider's event,
// and click_slider called by hand. The last takes no argument and reads the slider's current
// value, so 0.5 written silently takes effect only with the call.
TEST_F(Music, VolumeBySetVolumeAndBySlider) {
  start(false);
  ASSERT_TRUE(game->call("BgmManagerVesk.SetVolume", 0.25f));
  EXPECT_FLOAT_EQ(music().volume, 0.25f);
  ASSERT_TRUE(game->call("BgmManagerVesk.SetVolume", 0.0f));
  EXPECT_FLOAT_EQ(music().volume, 0.0f);
  EXPECT_TRUE(music().playing) << "volume 0 is silent, not stopped";
  game->engine().slide(*game->find("slider3"), 0.75f);
  EXPECT_FLOAT_EQ(music().volume, 0.75f);
  game->find("slider3")->slider->value = 0.5f;  // moved without notification
  ASSERT_TRUE(game->call("BgmManagerVesk.click_slider"));
  EXPECT_FLOAT_EQ(music().volume, 0.5f);
}

// The steps share one window and must run in this order, since each starts where the one before
// ended. 48 frames make up the 0.8 seconds, split as 47 and 1 to catch a tween that ends early or
// late.
TEST_F(Music, TheWindowSlidesOverPointEightSecondsAndSoundsEveryTime) {
  start(false);
  struct Step {
    const char* op;
    float to;
    bool moves;  // false: the window is already there
  };
  // Opening twice: the second still sounds, and tweens to where the window already is.
  for (Step s : {Step{"OpenBgmWindow", 0, true}, Step{"OpenBgmWindow", 0, false}, Step{"CloseBgmWindow", -4500, true}}) {
    SCOPED_TRACE(s.op);
    ASSERT_TRUE(game->call(std::string("BgmManagerVesk.") + s.op));
    // Read straight after the call, so the sound belongs to the start of the slide; reading also
    // clears it for the next step.
    EXPECT_EQ(game->sounds(), std::vector<int>{8});
    game->frames(47);
    // One comparison covers both kinds of step: a moving window must not have arrived yet, and one
    // that was already there must not have left.
    EXPECT_EQ(pos(*game, "BgmWindow").x == s.to, !s.moves) << "one frame before the end of 0.8 s";
    game->frames(1);
    EXPECT_EQ(pos(*game, "BgmWindow"), (engine::Vec3{s.to, 0, 0}));
  }
}

}  // namespace
}  // namespace shell_tests
