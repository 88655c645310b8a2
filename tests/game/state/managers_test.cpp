// The process-wide managers: lookup, the creation rule for copies, reset.
#include <gtest/gtest.h>

#include "game/state/audio_manager.h"
#include "game/state/fade_manager.h"
#include "game/state/flag_stores.h"
#include "tests/game/state/managers_fixture.h"
#include "tests/support/test_game.h"

namespace state_tests {
namespace {

using game::Flag;
using testing_support::FixtureContent;
using testing_support::TestGame;

// Counts lines equal to the whole text; a line that merely contains it does not count.
int count_lines(const std::vector<std::string>& log, const std::string& text) {
  return static_cast<int>(std::count(log.begin(), log.end(), text));
}

// Both scenes carry all four managers, so loading the second creates a copy of each beside the
// survivors from the first.
TEST(Managers, ALaterSceneKeepsTheFirstStoresAndItsCopiesRemoveThemselves) {
  FixtureContent content;
  content.scene("one", scene_with_managers());
  content.scene("two", scene_with_managers(R"({"name": "Marker"})"));
  TestGame game(content.path());
  game.load("one");
  auto* flags = game::veskFlagManager::Instance(game.engine());
  auto* consent = game::GdManager::Instance(game.engine());
  auto* audio = game::veskAudioManager::Instance(game.engine());
  auto* fader = game::FadeManager::Instance(game.engine());
  // Marks one flag in each store, to show later that the contents survived along with the objects.
  flags->flags.set(Flag::HaveItem3, true);
  consent->flags.set(game::Consent::ConsentDone, true);

  // Changes scene through the engine itself. The check of the scene name matters, because
  // unchanged pointers would prove nothing if the change had not happened.
  game.engine().load_scene("two");
  game.frames(1);
  EXPECT_EQ(game.engine().scene_name(), "two");
  EXPECT_EQ(game::veskFlagManager::Instance(game.engine()), flags);
  EXPECT_EQ(game::GdManager::Instance(game.engine()), consent);
  EXPECT_EQ(game::veskAudioManager::Instance(game.engine()), audio);
  EXPECT_EQ(game::FadeManager::Instance(game.engine()), fader);
  EXPECT_TRUE(flags->flags[Flag::HaveItem3]);
  EXPECT_TRUE(consent->flags[game::Consent::ConsentDone]);

  // Flag stores: the copy's whole object is gone. Player and switcher: only the component.
  int flag_objects = 0, audio_objects = 0, audio_components = 0, fade_objects = 0, fade_components = 0;
  game.frames(1);  // the copies' objects are freed after the frame that removed them
  // The roots hold the survivors as well as the new scene's objects, so each manager name can turn
  // up twice.
  for (const auto& root : game.engine().scene().roots()) {
    if (root->name() == "veskFlagManager") ++flag_objects;
    if (root->name() == "veskAudioManager") {
      ++audio_objects;
      audio_components += root->get_component<game::veskAudioManager>() ? 1 : 0;
    }
    if (root->name() == "FadeManager") {
      ++fade_objects;
      fade_components += root->get_component<game::FadeManager>() ? 1 : 0;
    }
  }
  EXPECT_EQ(flag_objects, 1);
  // Two objects but one component: the survivor is whole, while the copy from the second scene
  // keeps its object and loses only its manager.
  EXPECT_EQ(audio_objects, 2);
  EXPECT_EQ(audio_components, 1);
  EXPECT_EQ(fade_objects, 2);
  EXPECT_EQ(fade_components, 1);
}

// The order in the scene text decides: First is created before Second and stays, and Second is
// removed with its object. The frame in between lets the removed object be freed.
TEST(Managers, TwoStoresInOneSceneKeepTheFirstFound) {
  FixtureContent content;
  content.scene("dup", R"({"objects": [
    {"name": "First", "components": [{"type": "veskFlagManager"}]},
    {"name": "Second", "components": [{"type": "veskFlagManager"}]}]})");
  TestGame game(content.path());
  game.load("dup");
  EXPECT_NE(game.find("First"), nullptr);
  game.frames(1);
  EXPECT_EQ(game.find("Second"), nullptr);
  EXPECT_EQ(&game::veskFlagManager::Instance(game.engine())->object(), game.find("First"));
}

// Asks for the flag store in its own creation step, before the store's has run.
class EarlyAsker : public engine::Component {
 public:
  // Static because the engine creates the component from the scene text, which leaves the test no
  // instance to ask.
  static inline game::veskFlagManager* seen = nullptr;
  void awake() override { seen = game::veskFlagManager::Instance(engine()); }
};
// Registers the class so that scene text can name it as a component type.
ENGINE_COMPONENT(EarlyAsker);

// Asker stands before Store in the scene, so its creation step runs first. Instance therefore has
// to find a store that has not yet run its own.
TEST(Managers, InstanceBeforeTheManagersCreationStepFindsIt) {
  FixtureContent content;
  content.scene("early", R"({"objects": [
    {"name": "Asker", "components": [{"type": "EarlyAsker"}]},
    {"name": "Store", "components": [{"type": "veskFlagManager"}]}]})");
  TestGame game(content.path());
  // Clears what an earlier run in the same process may have left, so the pointer checked below
  // comes from this load.
  EarlyAsker::seen = nullptr;
  game.load("early");
  ASSERT_NE(EarlyAsker::seen, nullptr);
  EXPECT_EQ(&EarlyAsker::seen->object(), game.find("Store"));
  game.frames(1);
  EXPECT_NE(game.find("Store"), nullptr);  // it found itself and stayed
  // Being found early must not cost the store its own creation step, after which it outlives scene
  // changes.
  EXPECT_TRUE(game.find("Store")->persistent());
}

// A failed lookup is not remembered: two calls for the flag store give two lines, and play_se adds
// one for the player, three in all.
TEST(Managers, AMissingManagerLogsOneLinePerLookup) {
  FixtureContent content;
  content.scene("empty", R"({"objects": []})");
  TestGame game(content.path());
  game.load("empty");
  // Reading the log empties it, which drops anything the load wrote.
  game.log();
  EXPECT_EQ(game::veskFlagManager::Instance(game.engine()), nullptr);
  EXPECT_EQ(game::veskFlagManager::Instance(game.engine()), nullptr);
  game::play_se(game.engine(), 3);  // stops at the lookup
  auto log = game.log();
  EXPECT_EQ(count_lines(log, "veskFlagManageris nothing"), 2);
  EXPECT_EQ(count_lines(log, "veskAudioManageris nothing"), 1);
  EXPECT_EQ(log.size(), 3u);
  // Without the switcher the call reports false, and the log holds just its one line because the
  // earlier lines were already taken.
  EXPECT_FALSE(game::load_level(game.engine(), "x", 1));
  EXPECT_EQ(game.log(), (std::vector<std::string>{"FadeManageris nothing"}));
}

// Two games alive at once (as in a tool that plays two rooms side by side): each finds
// its own managers, whichever asked first.
TEST(Managers, TwoEnginesAliveAtOnceEachFindTheirOwnStore) {
  // Both games run on the same content folder, so their managers have equal names and only the
  // engine tells them apart.
  FixtureContent content;
  content.scene("one", scene_with_managers());
  TestGame first(content.path());
  first.load("one");
  TestGame second(content.path());
  second.load("one");
  auto* mine = game::veskFlagManager::Instance(first.engine());
  auto* theirs = game::veskFlagManager::Instance(second.engine());
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(&mine->engine(), &first.engine());
  EXPECT_EQ(&theirs->engine(), &second.engine());
  // A flag set in one game must stay clear in the other.
  mine->flags.set(Flag::HaveItem3, true);
  EXPECT_FALSE(game::veskFlagManager::Instance(second.engine())->flags[Flag::HaveItem3]);
  // Asked again after the second engine's lookups: a single remembered pointer shared by both
  // would now give the wrong store.
  EXPECT_EQ(game::veskFlagManager::Instance(first.engine()), mine);
}

// Every seventh flag is set, from 0 to 252, so the reset has 37 flags to clear across the whole
// range. The length must remain 256, and the consent store's 2.
TEST(Managers, ResetFlagsClearsEveryFlagAndKeepsTheLength) {
  FixtureContent content;
  content.scene("one", scene_with_managers());
  TestGame game(content.path());
  game.load("one");
  auto* store = game::veskFlagManager::Instance(game.engine());
  for (size_t i = 0; i < store->flags.size(); i += 7) store->flags.put(i, true);
  store->ResetFlags();
  EXPECT_EQ(store->flags.size(), 256u);
  for (size_t i = 0; i < store->flags.size(); ++i) EXPECT_FALSE(store->flags.at(i)) << i;
  EXPECT_FALSE(store->flags.put(256, true));  // the raw path refuses indices outside the store
  auto* consent = game::GdManager::Instance(game.engine());
  consent->flags.put(1, true);
  consent->ResetFlags();
  EXPECT_EQ(consent->flags.size(), 2u);
  EXPECT_FALSE(consent->flags.at(1));
}

// One way of asking for sounds, with what must be heard and whether a line must be logged.
struct SoundCase {
  const char* name;
  // Either "twice", the name of a button operation, or a sound number written as text.
  const char* op;     // what runs
  bool se;            // the player's switch
  std::vector<int> played;
  bool logs;          // a line about a number outside the list
};

class SoundEffects : public ::testing::TestWithParam<SoundCase> {};

// Sounds are asked for directly or through the two button components, both of which carry number
// 8.
TEST_P(SoundEffects, PlayByNumber) {
  const SoundCase& c = GetParam();
  FixtureContent content;
  content.scene("s", scene_with_managers(R"({"name": "Button8", "components": [{"type": "Se_goVesk", "fields": {"noSE": 8}},
                                                                              {"type": "Se_go2Vesk", "fields": {"noSE": 8}}]})"));
  TestGame game(content.path());
  game.load("s");
  game::veskAudioManager::Instance(game.engine())->se = c.se;
  // Empties the log after loading, so that any line found later comes from the operation.
  game.log();
  std::string op = c.op;
  if (op == "twice") {
    game::play_se(game.engine(), 4);
    game::play_se(game.engine(), 7);
  } else if (op == "Sego" || op == "Sego2") {
    ASSERT_TRUE(game.call(op == "Sego" ? "Se_goVesk.Sego" : "Se_go2Vesk.Sego2"));
  } else {
    // Whatever is not one of the names above must be a number, or stoi throws.
    game::play_se(game.engine(), std::stoi(op));
  }
  EXPECT_EQ(game.sounds(), c.played);
  auto log = game.log();
  // Checked in both directions: a number outside the list must leave a line, and a normal or
  // switched-off sound must leave none.
  EXPECT_EQ(!log.empty(), c.logs) << testing::PrintToString(log);
}

// The list runs from 0 to 27, so 28 is the first number past it. Out of range, nothing is played
// and the game carries on.
INSTANTIATE_TEST_SUITE_P(Cases, SoundEffects,
                         ::testing::Values(SoundCase{"First", "0", true, {0}, false},
                                           SoundCase{"Last", "27", true, {27}, false},
                                           SoundCase{"TwoOverlap", "twice", true, {4, 7}, false},
                                           SoundCase{"Sego", "Sego", true, {8}, false},
                                           SoundCase{"Sego2", "Sego2", true, {8}, false},
                                           SoundCase{"SwitchedOff", "twice", false, {}, false},
                                           SoundCase{"PastTheList", "28", true, {}, true},
                                           SoundCase{"Negative", "-1", true, {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace state_tests

// Works on a bare flag array, with no game or engine behind it.
TEST(FlagWatch, NotesTheFlagsReadBeforeWrittenInOrderAndTheFlagsWritten) {
  game::FlagArray<game::Flag, game::kProgressFlagCount> flags;
  game::FlagWatch<game::kProgressFlagCount> watch;
  // From here on, reads and writes of the array are noted in the watch, until watch(nullptr) ends
  // it.
  flags.watch(&watch);
  (void)flags[game::Flag::PickedItem2];
  flags.set(game::Flag::HaveItem2, true);
  (void)flags[game::Flag::HaveItem2];     // its own write: depends on nothing outside
  (void)flags.at(5);
  (void)flags[game::Flag::PickedItem2];   // read again: noted once
  (void)flags.at(999);                    // outside the store: nothing to note
  flags.watch(nullptr);
  (void)flags[game::Flag::HaveItem3];     // no longer watched
  // PickedItem2 is flag 80 and is read first, then 5. HaveItem2, flag 2, is missing because it was
  // written before it was read; 999 is outside the store, and HaveItem3 was read after watching
  // ended.
  EXPECT_EQ(watch.order, (std::vector<std::uint16_t>{80, 5}));
  EXPECT_TRUE(watch.written[2]);
  EXPECT_EQ(watch.written.count(), 1u);
  EXPECT_EQ(watch.read.count(), 2u);
}
