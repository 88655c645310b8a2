// Progress and consent in the preference store: keys, values, and what reads back.
#include <gtest/gtest.h>

#include "game/state/flag_stores.h"
#include "game/state/persistence.h"
#include "tests/game/state/managers_fixture.h"
#include "tests/support/test_game.h"

namespace state_tests {
namespace {

using game::Flag;
using testing_support::FixtureContent;
using testing_support::TestGame;

// Each test gets a fresh game whose scene carries the managers. Tests change flags in the two
// stores or values in the preferences, call a save or load function with the engine, and look at
// the other side.
class Persistence : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("s", scene_with_managers());
    game.emplace(content.path());
    game->load("s");
    store = game::veskFlagManager::Instance(game->engine());
    consent = game::GdManager::Instance(game->engine());
  }
  // The running game's own preferences in memory; the last test reads the file instead.
  engine::Prefs& prefs() { return game->engine().prefs(); }
  FixtureContent content;
  std::optional<TestGame> game;
  // Both pointers belong to the game's engine and are valid only while the game exists.
  game::veskFlagManager* store = nullptr;
  game::GdManager* consent = nullptr;
};

// Numbers are padded with zeros, so 7 becomes 007. Changing this form would leave progress already
// saved under the old keys unread.
TEST_F(Persistence, KeysHaveThreeDigits) {
  EXPECT_EQ(game::progress_key(7), "veskflag007");
  EXPECT_EQ(game::progress_key(150), "veskflag150");
  EXPECT_EQ(game::consent_key(1), "gd001");
}

// The three flags set here have the indices 1, 11 and 147, which the loop expects as ones.
TEST_F(Persistence, SaveWritesEveryKeyOneOrZero) {
  store->flags.set(Flag::HaveItem1, true);
  store->flags.set(Flag::SelectItem1, true);
  store->flags.set(Flag::StoryClosed, true);
  game::save_progress(game->engine());
  int ones = 0;
  for (size_t i = 0; i < 256; ++i) {
    std::string key = game::progress_key(i);
    // The key itself must exist: a clear flag is stored as 0, not left out.
    ASSERT_TRUE(prefs().has_key(key)) << key;
    int v = prefs().get_int(key);
    bool set = i == 1 || i == 11 || i == 147;
    EXPECT_EQ(v, set ? 1 : 0) << key;
    ones += v;
  }
  EXPECT_EQ(ones, 3);
  // A second save overwrites the same keys.
  store->flags.set(Flag::HaveItem1, false);
  // Flag 1 must go from 1 to 0 in the store, and the count must stay at 256.
  game::save_progress(game->engine());
  EXPECT_EQ(prefs().get_int("veskflag001"), 0);
  EXPECT_EQ(prefs().values().size(), 256u);
}

// Only flag 120 has a stored value, and its 5 counts as true. The others have no key and must read
// false, even those just set in memory.
TEST_F(Persistence, RestoreOverwritesEveryFlagMissingReadsFalseNonZeroTrue) {
  for (size_t i = 0; i < 256; i += 3) store->flags.put(i, true);  // whatever was in memory
  prefs().set_int("veskflag120", 5);
  game::restore_progress(game->engine());
  for (size_t i = 0; i < 256; ++i) EXPECT_EQ(store->flags.at(i), i == 120) << i;
}

struct ConsentCase {
  const char* name;
  // Keys and values put into the preferences before loading; an empty list stands for a first
  // start.
  std::vector<std::pair<std::string, int>> stored;
  bool done, non_personal;
};

class ConsentLoad : public Persistence, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentLoad, ReadsBothKeys) {
  for (auto& [k, v] : GetParam().stored) prefs().set_int(k, v);
  // Set beforehand so that loading has something to overwrite: in DoneOnly, gd001 is absent and
  // the flag must turn false.
  consent->flags.set(game::Consent::NonPersonalAds, true);
  game::load_consent(game->engine());
  EXPECT_EQ(consent->flags[game::Consent::ConsentDone], GetParam().done);
  EXPECT_EQ(consent->flags[game::Consent::NonPersonalAds], GetParam().non_personal);
}

// As with progress, any value but 0 is true, so -3 counts as done.
INSTANTIATE_TEST_SUITE_P(Cases, ConsentLoad,
                         ::testing::Values(ConsentCase{"FirstStart", {}, false, false},
                                           ConsentCase{"DoneOnly", {{"gd000", 1}}, true, false},
                                           ConsentCase{"Both", {{"gd000", 1}, {"gd001", 1}}, true, true},
                                           ConsentCase{"OddValues", {{"gd000", -3}, {"gd001", 0}}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saving consent writes its own two keys and none of the progress keys.
TEST_F(Persistence, ConsentSaveWritesTwoKeys) {
  consent->flags.set(game::Consent::ConsentDone, true);
  game::save_consent(game->engine());
  EXPECT_EQ(prefs().get_int("gd000"), 1);
  EXPECT_EQ(prefs().get_int("gd001"), 0);
  EXPECT_TRUE(prefs().has_key("gd001"));
  EXPECT_EQ(prefs().values().size(), 2u);
}

TEST_F(Persistence, ASaveReachesTheFileAtTheEndOfItsFrame) {
  store->flags.set(Flag::HaveItem2, true);
  // Posted so that the save runs inside a frame, as it would from a button; the file is then read
  // with a separate store.
  game->engine().post([&] { game::save_progress(game->engine()); });
  game->frames(1);
  engine::Prefs reread(game->data_dir() / "prefs.json", nullptr);
  EXPECT_EQ(reread.get_int("veskflag002"), 1);
  EXPECT_EQ(reread.values().size(), 256u);
}

}  // namespace
}  // namespace state_tests
