// The rule interpreter: the first case that holds runs its effects in order, and a host
// offers only the effects its table uses, which is checked before the game is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/items/open_table.h"
#include "game/rooms/navigation_table.h"
#include "game/rules/rules.h"
#include "game/state/flag_stores.h"
#include "tests/game/state/managers_fixture.h"

namespace {

using namespace game::rules;
using game::Flag;

// Every effect a host can do, written down in the order done.
struct Recorder {
  // A single list for all kinds of effect, so that the order between, say, a view and a frame can
  // be checked too.
  std::vector<std::string> done;
  void hide_frame(int slot) { done.push_back("frame " + std::to_string(slot)); }
  void show_view(int view) { done.push_back("view " + std::to_string(view)); }
  void show_page(int slot) { done.push_back("page " + std::to_string(slot)); }
  void schedule(const char* op, float seconds) { done.push_back(std::string(op) + " in " + std::to_string(seconds)); }
};
// Hosts share no base class; having a method of the right name is what makes an effect available.
// This one can serve only tables whose effects on the host are pages.
struct PagesOnly {
  std::vector<int> pages;
  void show_page(int slot) { pages.push_back(slot); }
};
struct NoEffects {};

// Evaluated by the compiler, so a table that gains an effect its host lacks stops the build. The
// negated checks show that hosts does refuse.
static_assert(hosts<Recorder>(game::navigation::kMovementRules));
static_assert(hosts<PagesOnly>(game::items::kOpenRules));
static_assert(!hosts<PagesOnly>(game::navigation::kMovementRules), "the movement rows show views");
static_assert(!hosts<NoEffects>(game::items::kOpenRules), "the open rows show pages");

// The order of the cases matters: the second asks for less than the first and would hide it if it
// came earlier, and the case without tests has to be last. The first also clears the flag it
// tested, so an interpreter that went on to later cases would reach the last one and set it again.
constexpr Rule kLever = rule("Lever",
                             when({on(Flag::Idou09Done), off(Flag::PickedItem6)},
                                  {clear(Flag::Idou09Done), view(38), page("ITEM2_1"), frame(3), schedule("Later", 1.5f)}),
                             when({on(Flag::Idou09Done)}, {view(39)}), always({set(Flag::Idou09Done), view(37)}));

// run_rule returns the index of the case it ran, or -1 when none held. Flag effects go to the
// store and not to the host, so they are checked separately from the recorded list.
TEST(Rules, RunsTheFirstCaseThatHoldsWithItsEffectsInOrder) {
  testing_support::FixtureContent content;
  content.scene("s", state_tests::scene_with_managers());
  testing_support::TestGame game(content.path());
  ASSERT_EQ(game.engine().load_scene_now("s"), "");
  auto& flags = game::veskFlagManager::Instance(game.engine())->flags;
  struct Case {
    const char* name;
    bool idou09, picked6;
    int ran;
    std::vector<std::string> done;
    bool idou09_after;
  };
  const Case cases[] = {
      {"no flag: the case without tests", false, false, 2, {"view 37"}, true},
      {"both tests hold", true, false, 0, {"view 38", "page 3", "frame 3", "Later in 1.500000"}, false},
      {"the second test fails: the next case", true, true, 1, {"view 39"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flags are set anew for each row, because the rule itself changes Idou09Done.
    flags.set(Flag::Idou09Done, c.idou09);
    flags.set(Flag::PickedItem6, c.picked6);
    Recorder host;
    EXPECT_EQ(run_rule(game.engine(), kLever, host), c.ran);
    EXPECT_EQ(host.done, c.done);
    EXPECT_EQ(flags[Flag::Idou09Done], c.idou09_after);
  }
  // A rule with no case that holds does nothing.
  constexpr Rule kNever = rule("Never", when({on(Flag::Box5Solved)}, {view(2)}));
  flags.set(Flag::Box5Solved, false);
  PagesOnly pages;
  EXPECT_EQ(run_rule(game.engine(), kNever, pages), -1);
  EXPECT_TRUE(pages.pages.empty());
}

}  // namespace
