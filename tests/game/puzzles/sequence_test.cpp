// The scripted sequences and the blinker on the virtual clock, frame by frame.
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "game/puzzles/room_sequences.h"
#include "game/state/flag_stores.h"
#include "tests/game/puzzles/puzzle_scenes.h"
#include "tests/support/test_game.h"

namespace puzzle_tests {
namespace {

using game::Flag;
using testing_support::FixtureContent;
using testing_support::TestGame;

constexpr int kFps = 60;

std::string sequences_scene() {
  nlohmann::json panels = nlohmann::json::array();
  nlohmann::json fields = {{"PanelRooms", "Canvas/PanelRooms"}};
  for (int i = 1; i <= 5; ++i) {
    std::string p = "PANEL" + std::to_string(i);
    panels.push_back({{"name", p}, {"size", {100, 100}}, {"image", nlohmann::json::object()}});
    fields[p] = "Canvas/PanelRooms/" + p;
  }
  nlohmann::json strip = view_strip();
  panels.push_back({{"name", "HASHIGO"}, {"size", {100, 400}}, {"pos", {300, -600}}, {"image", nlohmann::json::object()}});
  strip["children"] = panels;
  return scene({strip,
                {{"name", "Sequences"},
                 {"components",
                  {{{"type", "VeskAmime1"}, {"fields", fields}},
                   {{"type", "VeskAmime2"},
                    {"fields", {{"PanelRooms", "Canvas/PanelRooms"}, {"HASHIGO", "Canvas/PanelRooms/HASHIGO"}}}}}}}});
}

class Sequences : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("room", sequences_scene());
    game.emplace(content.path());
    game->load("room");
    game->frames(1);
    game->sounds();
  }
  long view() { return view_of(game->find("PanelRooms")->local_position.x); }
  engine::Object* strip() { return game->find("PanelRooms"); }
  bool flag(Flag f) { return game::veskFlagManager::Instance(game->engine())->flags[f]; }
  // Runs the operation in the coming frame; returns that frame's number.
  long call(const std::string& op) {
    long frame = game->engine().frame_count();
    EXPECT_TRUE(game->call(op));
    return frame;
  }
  // Runs frames until `until` frames after `from`, noting the first frame at which
  // each watched condition held.
  std::map<std::string, long> watch(long from, long until, const std::map<std::string, std::function<bool()>>& what) {
    std::map<std::string, long> first;
    while (game->engine().frame_count() <= from + until) {
      long frame = game->engine().frame_count();
      game->frames(1);
      for (const auto& [name, holds] : what)
        if (!first.count(name) && holds()) first[name] = frame - from;
    }
    return first;
  }

  FixtureContent content;
  std::optional<TestGame> game;
};

TEST_F(Sequences, FirstSequenceHidesOnePanelASecondAndReturnsToView51AtSixSeconds) {
  long tap = call("VeskAmime1.Anime1");
  EXPECT_TRUE(flag(Flag::Anime1Done));
  EXPECT_EQ(view(), 52);
  EXPECT_EQ(game->sounds(), (std::vector<int>{7, 17}));
  std::map<std::string, std::function<bool()>> what;
  for (int i = 1; i <= 5; ++i) {
    auto* panel = game->find("PANEL" + std::to_string(i));
    what["PANEL" + std::to_string(i)] = [panel] { return !panel->active_self(); };
  }
  what["view 51"] = [this] { return view() == 51; };
  auto first = watch(tap, 3 * kFps, what);
  // The player looks elsewhere in between; the last step still brings view 51.
  strip()->local_position = {-2500.0f * 6, 0, 0};
  auto rest = watch(tap, 7 * kFps, what);
  first.insert(rest.begin(), rest.end());
  EXPECT_EQ(first["PANEL1"], 1 * kFps);
  EXPECT_EQ(first["PANEL2"], 2 * kFps);
  EXPECT_EQ(first["PANEL3"], 3 * kFps);
  EXPECT_EQ(first["PANEL4"], 4 * kFps);
  EXPECT_EQ(first["PANEL5"], 5 * kFps);
  EXPECT_EQ(first["view 51"], 6 * kFps);
  EXPECT_EQ(game->sounds(), std::vector<int>{});
}

TEST_F(Sequences, ASecondTapPlaysOnlyItsSoundAndSchedulesNothing) {
  long tap = call("VeskAmime1.Anime1");
  game->sounds();
  game->wait(2.0);
  call("VeskAmime1.Anime1");
  EXPECT_EQ(game->sounds(), std::vector<int>{7});
  EXPECT_EQ(view(), 52) << "the second tap shows no view";
  auto first = watch(tap, 6 * kFps, {{"view 51", [this] { return view() == 51; }}});
  EXPECT_EQ(first["view 51"], 6 * kFps);
  // Were the second tap's steps scheduled, view 51 would come back at eight seconds.
  strip()->local_position = {-2500.0f * 2, 0, 0};
  game->wait(4.0);
  EXPECT_EQ(view(), 3);
  // Later taps too.
  call("VeskAmime1.Anime1");
  EXPECT_EQ(game->sounds(), std::vector<int>{7});
}

TEST_F(Sequences, AGameRestoredAfterTheSequenceKeepsThePanelsAndOnlyPlaysTheSound) {
  game::veskFlagManager::Instance(game->engine())->flags.set(Flag::Anime1Done, true);
  game::veskFlagManager::Instance(game->engine())->flags.set(Flag::Anime2Done, true);
  call("VeskAmime1.Anime1");
  call("VeskAmime2.Anime2");
  EXPECT_EQ(game->sounds(), (std::vector<int>{7, 7}));
  EXPECT_EQ(view(), 1);
  auto hashigo = game->find("HASHIGO")->local_position;
  game->wait(10.0);
  EXPECT_EQ(view(), 1);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(game->find("PANEL" + std::to_string(i))->active_self());
  EXPECT_EQ(game->find("HASHIGO")->local_position, hashigo);
}

TEST_F(Sequences, SecondSequenceSlidesTheLadderFromThreeSecondsAndShowsView59AtEight) {
  auto* hashigo = game->find("HASHIGO");
  const engine::Vec3 start = hashigo->local_position, end{0, 525, 0};
  long tap = call("VeskAmime2.Anime2");
  EXPECT_TRUE(flag(Flag::Anime2Done));
  EXPECT_EQ(view(), 58);
  EXPECT_EQ(game->sounds(), (std::vector<int>{7, 19}));
  auto first = watch(tap, 10 * kFps,
                     {{"ladder moves", [&] { return !(hashigo->local_position == start); }},
                      {"ladder at its place", [&] { return hashigo->local_position == end; }},
                      {"view 59", [this] { return view() == 59; }}});
  // The step runs at three seconds; the tween moves from the frame after it and takes 6.5 s.
  EXPECT_EQ(first["ladder moves"], 3 * kFps + 1);
  EXPECT_EQ(first["ladder at its place"], 3 * kFps + 390);
  EXPECT_EQ(first["view 59"], 8 * kFps);
  EXPECT_EQ(game->sounds(), std::vector<int>{});
  call("VeskAmime2.Anime2");
  EXPECT_EQ(game->sounds(), std::vector<int>{7});
}

TEST_F(Sequences, StepsDieWithTheirSceneWhenThePlayerLeaves) {
  call("VeskAmime1.Anime1");
  call("VeskAmime2.Anime2");
  game->wait(0.5);
  game->load("room");
  game->frames(1);
  game->log();
  game->wait(10.0);
  // The new scene's panels, ladder and strip stand where the scene puts them.
  EXPECT_EQ(view(), 1);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(game->find("PANEL" + std::to_string(i))->active_self());
  EXPECT_EQ(game->find("HASHIGO")->local_position, (engine::Vec3{300, -600, 0}));
  EXPECT_EQ(game->log(), std::vector<std::string>{});
}

// Tools that walk the rules without the clock run the timed steps at once, in order.
TEST_F(Sequences, AllPendingStepsCanRunAtOnceInTheirOrder) {
  call("VeskAmime1.Anime1");
  call("VeskAmime2.Anime2");
  auto* second = game->find("Sequences")->get_component<game::puzzles::VeskAmime2>();
  second->destroy_self();  // its two steps die with it
  EXPECT_EQ(game->engine().scheduler().run_all_delayed(), 6);
  EXPECT_EQ(view(), 51) << "the first sequence's last step ran last";
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(game->find("PANEL" + std::to_string(i))->active_self());
  EXPECT_EQ(game->engine().scheduler().run_all_delayed(), 0);
}

// The blinker: a scene with "BATT" and a Tenmetsu of the given interval.
std::string blink_scene(float interval, bool with_batt, bool batt_has_image = true) {
  nlohmann::json canvas = nlohmann::json::array(
      {{{"name", "Blinker"}, {"components", {{{"type", "Tenmetsu"}, {"fields", {{"interval", interval}}}}}}}});
  if (with_batt) {
    nlohmann::json batt = {{"name", "BATT"}, {"size", {50, 50}}};
    if (batt_has_image) batt["image"] = nlohmann::json::object();
    canvas.push_back(batt);
  }
  return scene(canvas);
}

TEST(Tenmetsu, SwitchesTheFrameAfterCreationThenEveryInterval) {
  struct Case {
    float interval;
    std::vector<long> switches;  // frames after the scene's creation
  };
  for (const Case& c : {Case{1.0f, {1, 61, 121, 181}}, Case{0.5f, {1, 31, 61, 91, 121, 151, 181}}}) {
    SCOPED_TRACE(c.interval);
    FixtureContent content;
    content.scene("blink", blink_scene(c.interval, true));
    TestGame game(content.path());
    game.load("blink");  // created at frame 0's time
    auto* batt = game.find("BATT");
    std::vector<long> switches;
    bool last = batt->image->enabled;
    for (long frame = 0; frame <= 185; ++frame) {
      game.frames(1);
      if (batt->image->enabled != last) switches.push_back(frame);
      last = batt->image->enabled;
    }
    // The first switch is at the first frame whose time is past the creation time; each
    // later one at the first frame past a whole interval more (the test is strict).
    EXPECT_EQ(switches, c.switches);
  }
}

TEST(Tenmetsu, CatchesUpAfterALateFrameOneSwitchPerFrame) {
  FixtureContent content;
  content.scene("blink", blink_scene(1.0f, true));
  testing_support::TempDir data;
  platform::HeadlessOptions slow;
  slow.frame_step = 2.5;  // every frame comes two and a half intervals after the last
  TestGame game(content.path(), data.path(), slow);
  game.load("blink");
  auto* blinker = game.find("Blinker")->get_component<game::puzzles::Tenmetsu>();
  double created = blinker->next_time();
  std::vector<double> next;
  for (int i = 0; i < 6; ++i) {
    game.frames(1);
    next.push_back(blinker->next_time() - created);
  }
  // Frame 0 runs at the creation time; after it, one interval per frame, never more,
  // however far behind the schedule is.
  EXPECT_EQ(next, (std::vector<double>{0, 1, 2, 3, 4, 5}));
}

TEST(Tenmetsu, WithoutTheObjectOrItsImageNothingSwitchesAndTheScheduleWaits) {
  for (bool has_object : {false, true}) {
    SCOPED_TRACE(has_object);
    FixtureContent content;
    content.scene("blink", blink_scene(1.0f, has_object, false));
    TestGame game(content.path());
    game.load("blink");
    auto* blinker = game.find("Blinker")->get_component<game::puzzles::Tenmetsu>();
    double created = blinker->next_time();
    game.wait(3.0);
    EXPECT_EQ(blinker->next_time(), created);
    EXPECT_EQ(game.log(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace puzzle_tests
