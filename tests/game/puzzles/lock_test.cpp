// The seven combination locks, one table of cases run over every lock.
#include <functional>

#include <gtest/gtest.h>

#include "engine/settings_checks.h"
#include "game/puzzles/combination_lock.h"
#include "game/puzzles/lock_answers.h"
#include "game/state/flag_stores.h"
#include "tests/game/puzzles/puzzle_scenes.h"
#include "tests/support/test_game.h"

namespace puzzle_tests {
namespace {

using game::Flag;
using game::puzzles::CombinationLock;
using testing_support::FixtureContent;
using testing_support::TestGame;

// Answers used by these tests: each mixes low, high and zero symbols.
const nlohmann::json kAnswers = {
    {"Veskbox1Answer", {3, 0, 9, 1}},     {"Veskbox2Answer", {1, 0, 1, 1, 0, 0, 1, 0, 1}},
    {"Veskbox3Answer", {0, 0, 0, 7}},     {"Veskbox4Answer", {9, 5, 2}},
    {"Veskbox5Answer", {2, 3, 0, 1}},     {"Veskbox6Answer", {4, 4, 8}},
    {"Veskbox7Answer", {3, 1, 0, 2, 3}},
};

std::string picture(const ExpectedLock& lock, int symbol) {
  return "puzzles/" + std::string(lock.type) + "_" + std::to_string(symbol) + ".png";
}

// One object per lock with its symbol buttons B1..BN and answer button, all seven in one scene.
std::string locks_scene() {
  nlohmann::json canvas = nlohmann::json::array({view_strip()});
  for (const auto& lock : kExpectedLocks) {
    std::string name(lock.type);
    std::string path = "Canvas/" + name;
    nlohmann::json buttons = nlohmann::json::array(), children = nlohmann::json::array(), pictures = nlohmann::json::array();
    for (int k = 0; k < lock.symbols; ++k) pictures.push_back(picture(lock, k));
    for (int i = 1; i <= lock.positions; ++i) {
      std::string b = "B" + std::to_string(i);
      buttons.push_back(path + "/" + b);
      children.push_back({{"name", b},
                          {"size", {100, 100}},
                          {"pos", {-450 + 110 * (i - 1), 0}},
                          {"image", {{"picture", picture(lock, 0)}}},
                          {"button", {{{"object", path}, {"op", name + ".PushBotton" + std::to_string(i)}}}}});
    }
    children.push_back({{"name", "Answer"},
                        {"size", {200, 100}},
                        {"pos", {0, -200}},
                        {"image", nlohmann::json::object()},
                        {"button", {{{"object", path}, {"op", name + ".AnswerButton"}}}}});
    canvas.push_back({{"name", name},
                      {"active", false},
                      {"size", {1080, 600}},
                      {"components",
                       {{{"type", name},
                         {"fields", {{"PanelRooms", "Canvas/PanelRooms"}, {"boxButton", buttons}, {"boxPicture", pictures}}}}}},
                      {"children", children}});
  }
  return scene(canvas);
}

class Locks : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    content.scene("locks", locks_scene());
    content.settings(nlohmann::json{{"locks", kAnswers}}.dump());
    game.emplace(content.path());
    game->load("locks");
    game->frames(1);
    // Only this lock's buttons are on screen, as one view shows one lock.
    game->find(name())->set_active(true);
    game->frames(1);
    game->sounds();
    flags = game::veskFlagManager::Instance(game->engine());
    ASSERT_NE(flags, nullptr);
  }

  const ExpectedLock& lock() const { return kExpectedLocks[GetParam()]; }
  void set_flag(int n) { flags->flags.set(static_cast<game::Flag>(n), true); }
  std::string name() const { return std::string(lock().type); }
  std::vector<int> answer() const { return kAnswers[name()].get<std::vector<int>>(); }
  CombinationLock* component() { return dynamic_cast<CombinationLock*>(game->find(name())->components().front().get()); }
  engine::Object* button(int i) { return game->find("Canvas/" + name() + "/B" + std::to_string(i)); }
  long view() { return view_of(game->find("PanelRooms")->local_position.x); }
  void push(int i) { ASSERT_TRUE(game->tap("Canvas/" + name() + "/B" + std::to_string(i))); }
  void enter(const std::vector<int>& combination) {
    for (size_t i = 0; i < combination.size(); ++i)
      for (int k = 0; k < combination[i]; ++k) push(static_cast<int>(i) + 1);
    game->sounds();
  }
  void answer_button() { ASSERT_TRUE(game->tap("Canvas/" + name() + "/Answer")); }
  std::vector<bool> all_flags() {
    std::vector<bool> out;
    for (size_t i = 0; i < flags->flags.size(); ++i) out.push_back(flags->flags.at(i));
    return out;
  }

  FixtureContent content;
  std::optional<TestGame> game;
  game::veskFlagManager* flags = nullptr;
};

TEST_P(Locks, EveryPositionCyclesThroughItsSymbolsAndWrapsToZero) {
  for (int i = 1; i <= lock().positions; ++i) {
    for (int tap = 1; tap <= lock().symbols; ++tap) {
      push(i);
      int want = tap % lock().symbols;
      ASSERT_EQ(component()->positions()[static_cast<size_t>(i - 1)], want) << "position " << i << " tap " << tap;
      ASSERT_EQ(button(i)->image->picture, picture(lock(), want)) << "position " << i << " tap " << tap;
      EXPECT_EQ(game->sounds(), std::vector<int>{3});
    }
    // The other positions were not touched.
    for (int j = 1; j <= lock().positions; ++j) EXPECT_EQ(component()->positions()[static_cast<size_t>(j - 1)], 0);
  }
}

TEST_P(Locks, AWrongCombinationPlaysTheFailureSoundAndChangesNothing) {
  // Every position right but the last, which is one symbol further on.
  auto wrong = answer();
  wrong.back() = (wrong.back() + 1) % lock().symbols;
  enter(wrong);
  if (lock().precondition >= 0) set_flag(lock().precondition);
  game->find("PanelRooms")->local_position = {-2500.0f * 199, 0, 0};
  auto before = all_flags();
  answer_button();
  EXPECT_EQ(game->sounds(), std::vector<int>{5});
  EXPECT_EQ(view(), 200);
  EXPECT_EQ(all_flags(), before);
  // The positions keep their symbols: one more step on the last one puts it right.
  std::vector<int> kept(component()->positions().begin(), component()->positions().end());
  EXPECT_EQ(kept, wrong);
}

TEST_P(Locks, TheRightCombinationOpensOnceThePreconditionHolds) {
  enter(answer());
  // Another view is showing when the answer is given: the lock moves the strip all the same.
  game->find("PanelRooms")->local_position = {-2500.0f * 2, 0, 0};
  auto before = all_flags();
  if (lock().precondition >= 0) {
    answer_button();
    EXPECT_EQ(game->sounds(), std::vector<int>{5}) << "precondition clear";
    EXPECT_EQ(view(), 3);
    EXPECT_EQ(all_flags(), before);
    set_flag(lock().precondition);
    before = all_flags();
  }
  // No symbol is touched between the two answers.
  answer_button();
  EXPECT_EQ(game->sounds(), std::vector<int>{4});
  EXPECT_EQ(view(), lock().success_view);
  auto after = all_flags();
  if (lock().on_success >= 0) {
    EXPECT_FALSE(before[static_cast<size_t>(lock().on_success)]);
    EXPECT_TRUE(after[static_cast<size_t>(lock().on_success)]);
    after[static_cast<size_t>(lock().on_success)] = false;
  }
  EXPECT_EQ(after, before) << "no other flag changes";
  // The lock stays usable and a further right answer repeats its effects.
  game->find("PanelRooms")->local_position = {0, 0, 0};
  answer_button();
  EXPECT_EQ(game->sounds(), std::vector<int>{4});
  EXPECT_EQ(view(), lock().success_view);
}

TEST_P(Locks, ASceneCreatedAgainStartsEveryPositionAtZero) {
  enter(answer());
  game->load("locks");
  game->frames(1);
  game->find(name())->set_active(true);
  game->frames(1);
  for (int i = 1; i <= lock().positions; ++i) {
    EXPECT_EQ(component()->positions()[static_cast<size_t>(i - 1)], 0);
    EXPECT_EQ(button(i)->image->picture, picture(lock(), 0));
  }
  // One tap on the first position now shows symbol 1, counted from zero again.
  push(1);
  EXPECT_EQ(button(1)->image->picture, picture(lock(), 1));
}

INSTANTIATE_TEST_SUITE_P(SevenLocks, Locks, ::testing::Range(0, static_cast<int>(std::size(kExpectedLocks))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kExpectedLocks[info.param].type); });

// The game's table holds the same seven locks in the same order.
TEST(LockTable, HoldsTheSevenLocksAsExpected) {
  ASSERT_EQ(game::puzzles::kLockCount, static_cast<int>(std::size(kExpectedLocks)));
  for (int i = 0; i < game::puzzles::kLockCount; ++i) {
    const auto& row = game::puzzles::kLocks[i];
    const auto& want = kExpectedLocks[i];
    SCOPED_TRACE(want.type);
    EXPECT_EQ(row.type, want.type);
    EXPECT_EQ(row.positions, want.positions);
    EXPECT_EQ(row.symbols, want.symbols);
    EXPECT_EQ(row.precondition ? static_cast<int>(*row.precondition) : -1, want.precondition);
    EXPECT_EQ(row.on_success ? static_cast<int>(*row.on_success) : -1, want.on_success);
    EXPECT_EQ(row.success_view, want.success_view);
  }
}

// A headless platform that looks at the game each time a sound effect starts.
class WatchingPlatform : public platform::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  std::function<void(int)> on_effect;
  void play_effect(const std::string& clip, float volume, int cue) override {
    HeadlessPlatform::play_effect(clip, volume, cue);
    if (on_effect) on_effect(cue);
  }
};

// Lock 5 records that it is open before its sound and its view, so that whatever
// reacts to either already sees flag 115; the view comes after the sound.
TEST(LockFive, SetsItsFlagBeforeTheSoundAndMovesTheStripAfterIt) {
  FixtureContent content;
  content.scene("locks", locks_scene());
  content.settings(nlohmann::json{{"locks", kAnswers}}.dump());
  testing_support::TempDir data;
  platform::HeadlessOptions options;
  options.data_dir = data.path();
  WatchingPlatform platform(options);
  engine::Engine engine(platform, content.path());
  ASSERT_EQ(engine.load_scene_now("locks"), "");
  engine.frame();
  auto* lock = engine.scene().find("Veskbox5Answer")->get_component<game::puzzles::Veskbox5Answer>();
  auto want = kAnswers["Veskbox5Answer"].get<std::vector<int>>();
  for (size_t i = 0; i < want.size(); ++i)
    for (int k = 0; k < want[i]; ++k) lock->PushBotton(static_cast<int>(i) + 1);
  std::vector<std::pair<bool, long>> seen;  // flag 115 and the view when sound 4 starts
  platform.on_effect = [&](int cue) {
    if (cue == 4)
      seen.emplace_back(game::veskFlagManager::Instance(engine)->flags[Flag::Box5Solved],
                        view_of(engine.scene().find("PanelRooms")->local_position.x));
  };
  lock->AnswerButton();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].first);
  EXPECT_EQ(seen[0].second, 1) << "the strip moves after the sound";
  EXPECT_EQ(view_of(engine.scene().find("PanelRooms")->local_position.x), 54);
}

}  // namespace
}  // namespace puzzle_tests
