// Delayed calls, sequences and tweens on the virtual clock (1/60 s a frame).
#include <gtest/gtest.h>

#include "tests/engine/hook_probe.h"
#include "tests/support/test_game.h"

namespace engine_tests {
namespace {

using testing_support::FixtureContent;
using testing_support::TestGame;

// Writes a line for every step of its sequence, with the frame it ran in.
class Sequencer : public engine::Component {
 public:
  std::vector<std::string> steps;
  void note(const std::string& what) { steps.push_back(what + "@" + std::to_string(engine().frame_count())); }
  engine::Task Run() {
    note("begin");
    co_await engine::next_frame();
    note("next");
    co_await engine::wait_seconds(0.5f);
    note("half");
    co_await engine::end_of_frame();
    note("end-of-frame");
  }
  void Go() { start_sequence(Run()); }
  void Tick() {
    note("tick");
    ticks_anywhere.push_back(engine().frame_count());
  }
  void Tock() { note("tock"); }
  // Calls off every pending call of this component.
  void Cancel() {
    note("cancel");
    cancel_invokes();
  }
  // Schedules a tick for now, from inside a delayed call.
  void Chain() {
    note("chain");
    invoke("Tick", 0.0f);
  }
  // Every tick of every sequencer, kept past the component's end.
  inline static std::vector<long> ticks_anywhere;
  static void describe(engine::TypeBuilder<Sequencer>& t) {
    t.op("Go", &Sequencer::Go).op("Tick", &Sequencer::Tick).op("Tock", &Sequencer::Tock);
    t.op("Cancel", &Sequencer::Cancel).op("Chain", &Sequencer::Chain);
  }
};
ENGINE_COMPONENT(Sequencer);

class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("timers", R"({"objects": [
      {"name": "S", "components": [{"type": "Sequencer"}]},
      {"name": "Mover", "size": [10, 10]}]})");
    game.emplace(content.path());
    game->load("timers");
    seq = game->find("S")->get_component<Sequencer>();
  }
  FixtureContent content;
  std::optional<TestGame> game;
  Sequencer* seq = nullptr;
};

TEST_F(Timers, DelayedCallRunsAtTheFirstFrameItIsDue) {
  seq->invoke("Tick", 1.0f);  // scheduled before frame 0, at time 0
  game->frames(60);           // frames 0..59: time 0 .. 59/60
  EXPECT_TRUE(seq->steps.empty());
  game->frames(1);            // frame 60: time 1
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"tick@60"}));
}

TEST_F(Timers, ZeroDelayRunsInTheSameFrameAfterUpdates) {
  seq->invoke("Tick", 0.0f);
  game->frames(1);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"tick@0"}));
}

TEST_F(Timers, SequenceStepsFollowTheirWaits) {
  game->frames(1);  // frame 0
  seq->Go();        // between frames: runs to its first wait at once
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"begin@1"}));
  game->frames(1);  // frame 1
  EXPECT_EQ(seq->steps.back(), "next@1");
  game->wait(0.5);  // 30 frames: frames 2..31, due at frame 31 (time 31/60 >= 1/60 + 0.5)
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"begin@1", "next@1", "half@31", "end-of-frame@31"}));
}

TEST_F(Timers, DelayedCallsAndSequencesDieWithTheirComponent) {
  seq->invoke("Tick", 0.1f);
  seq->Go();
  auto* probe_obj = game->find("S");
  seq->destroy_self();
  game->frames(30);
  EXPECT_EQ(game->find("S"), probe_obj);  // the object stays
  EXPECT_TRUE(game->find("S")->components().empty());
}

TEST_F(Timers, DelayedCallsDieWithTheirObject) {
  Sequencer::ticks_anywhere.clear();
  seq->invoke("Tick", 0.1f);
  game->frames(30);
  EXPECT_EQ(Sequencer::ticks_anywhere.size(), 1u) << "a delayed call on a live object runs";
  seq->invoke("Tick", 0.1f);
  game->engine().scene().destroy(game->find("S"));
  game->frames(30);  // would run 6 frames on; the component is freed and nothing runs
  EXPECT_EQ(game->find("S"), nullptr);
  EXPECT_EQ(Sequencer::ticks_anywhere.size(), 1u) << "a delayed call ran after its object was destroyed";
  EXPECT_TRUE(game->log().empty());
}

TEST_F(Timers, UnknownDelayedOperationIsLoggedNotRun) {
  seq->invoke("NoSuchOp", 0.0f);
  game->frames(1);
  auto log = game->log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Sequencer.NoSuchOp"), std::string::npos);
}

// The frame loop and the tools' run of every pending call follow one rule: earliest due
// first, ties in the order scheduled, and a call cancelled before its turn never runs.
struct DelayedCase {
  const char* name;
  std::vector<std::pair<std::string, float>> calls;  // op, seconds, in the order scheduled
  std::vector<std::string> ran;
};

const DelayedCase kDelayedCases[] = {
    {"EarliestDueFirstTiesInOrder", {{"Tock", 0.2f}, {"Tick", 0.1f}, {"Tock", 0.1f}}, {"tick", "tock", "tock"}},
    {"CancelledByAnEarlierCallOfTheSameMoment", {{"Cancel", 0.1f}, {"Tick", 0.1f}, {"Tock", 0.2f}}, {"cancel"}},
    {"ScheduledByACallRunsAfterIt", {{"Chain", 0.1f}, {"Tock", 0.5f}}, {"chain", "tick", "tock"}},
};

enum class Runner { Frames, AllAtOnce };

class DelayedOrder : public Timers, public ::testing::WithParamInterface<std::tuple<DelayedCase, Runner>> {};

TEST_P(DelayedOrder, RunsInDueOrderAndSkipsCancelled) {
  const auto& [c, runner] = GetParam();
  for (const auto& [op, seconds] : c.calls) seq->invoke(op, seconds);
  if (runner == Runner::Frames) {
    game->frames(60);
  } else {
    EXPECT_EQ(game->engine().scheduler().run_all_delayed(), static_cast<int>(c.ran.size()));
  }
  std::vector<std::string> ran;
  for (const auto& step : seq->steps) ran.push_back(step.substr(0, step.find('@')));
  EXPECT_EQ(ran, c.ran);
  EXPECT_EQ(game->engine().scheduler().run_all_delayed(), 0) << "a call was left pending";
  EXPECT_TRUE(game->log().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayedOrder,
                         ::testing::Combine(::testing::ValuesIn(kDelayedCases),
                                            ::testing::Values(Runner::Frames, Runner::AllAtOnce)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Runner::Frames ? "_Frames" : "_AllAtOnce");
                         });

struct TweenCase {
  float duration;
  int frames_to_end;
};

class TweenTimes : public Timers, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(TweenTimes, ReachesItsEndValueAfterItsDuration) {
  auto [duration, frames_to_end] = GetParam();
  engine::Object* mover = game->find("Mover");
  mover->local_position = {100, 50, 0};
  game->engine().scheduler().tween_position(*mover, {0, -2500, 0}, duration);
  if (duration <= 0) {
    EXPECT_EQ(mover->local_position, (engine::Vec3{0, -2500, 0}));
    return;
  }
  // Started between frames, it moves from the coming frame on.
  game->frames(frames_to_end - 1);
  EXPECT_NE(mover->local_position, (engine::Vec3{0, -2500, 0}));
  EXPECT_TRUE(game->engine().scheduler().tweening(*mover));
  game->frames(1);
  EXPECT_EQ(mover->local_position, (engine::Vec3{0, -2500, 0}));
  EXPECT_FALSE(game->engine().scheduler().tweening(*mover));
}

INSTANTIATE_TEST_SUITE_P(Durations, TweenTimes,
                         ::testing::Values(TweenCase{0, 0}, TweenCase{0.5f, 30}, TweenCase{0.8f, 48},
                                           TweenCase{6.5f, 390}));

TEST_F(Timers, ANewTweenReplacesTheOldOneAndDiesWithItsObject) {
  engine::Object* mover = game->find("Mover");
  game->engine().scheduler().tween_position(*mover, {1000, 0, 0}, 1.0f);
  game->frames(10);
  game->engine().scheduler().tween_position(*mover, {0, 0, 0}, 0.0f);
  game->frames(60);
  EXPECT_EQ(mover->local_position, (engine::Vec3{0, 0, 0}));
  game->engine().scheduler().tween_position(*mover, {500, 0, 0}, 1.0f);
  game->engine().scene().destroy(mover);
  game->frames(70);  // freed after the first frame; the tween must not touch it
  EXPECT_EQ(game->find("Mover"), nullptr);
}

}  // namespace
}  // namespace engine_tests
