// The hint book and the hint window's label: which step the flags and the view choose,
// damaged hint files, the texts by language and level, and the window's levels.
#include <gtest/gtest.h>

#include "game/hints/hint_book.h"
#include "game/hints/hint_view.h"
#include "game/state/flag_stores.h"
#include "tests/game/puzzles/puzzle_scenes.h"

namespace hint_tests {
namespace {

using testing_support::FixtureContent;
using testing_support::TestGame;

// Flags 1 and 2 make the key. With neither set the step is A, but B at views 4 and 5;
// with flag 1 set C, but D at views 3 and 7.
constexpr const char* kTable = R"({"flags": [1, 2], "steps": ["A", "B", "C", "D", "L"], "sets": [
  ["0", 10, [0], [1, 5, 4]],
  ["1", 5, [2], [3, 7, 3]]]})";

// Builds a hints file with three levels in English and Japanese for steps A to D. L is left out on
// purpose, although kTable lists it. The argument is pasted in after D, so it has to begin with a
// comma.
std::string texts(const std::string& more = "") {
  auto step = [](const std::string& name) {
    return "\"" + name + "\": {\"en\": [\"" + name + " nudge\", \"" + name + " pointer\", \"" + name +
           " answer\"], \"ja\": [\"" + name + " ひと言\", \"" + name + " 指差し\", \"" + name + " 答え\"]}";
  };
  return "{\"steps\": {" + step("A") + ", " + step("B") + ", " + step("C") + ", " + step("D") + more + "}}";
}

// Takes the place of the flag store: HintBook::step only needs something with at(). A flag that is
// not in the set reads as false.
struct Flags {
  std::set<size_t> on;
  bool at(size_t i) const { return on.count(i) > 0; }
};

// An empty step means that the book has no hint for these flags.
struct ChoiceCase {
  const char* what;
  std::set<size_t> flags;
  int view;
  const char* step;
};

// The key is made from the table's listed flags, then picks a set, and the view picks the step
// within it. Flag 1 gives key "1", whose usual step is index 2, C; in [3, 7, 3] the first number
// is step 3, D, and the rest are its views 7 and 3.
TEST(HintBook, ChoosesTheStepOfTheFlagsAtThePlaceThePlayerStands) {
  FixtureContent content;
  content.file("hint_steps.json", kTable);
  content.file("hints.json", texts());
  auto book = game::HintBook::load(content.path());
  ASSERT_EQ(book->error(), "");
  // Flag 11 is not among the table's flags, so {1, 11} still gives key "1". Flag 2 alone gives a
  // key that is neither "0" nor "1", hence the empty step in the last row.
  const ChoiceCase cases[] = {
      {"the usual step", {}, 1, "A"},
      {"a view of its own, listed first", {}, 5, "B"},
      {"a view of its own, listed last", {}, 4, "B"},
      {"with other flags, another usual step", {1}, 5, "C"},
      {"and their own views", {1}, 7, "D"},
      {"a view listed twice", {1}, 3, "D"},
      {"the selection is no part of the key", {1, 11}, 1, "C"},
      {"a set the table does not hold", {2}, 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(book->step(Flags{c.flags}, c.view), c.step) << c.what;
}

// A null table means that the file is not written at all. The last field is a part of the error
// message, not the whole of it.
struct DamageCase {
  const char* what;
  const char* table;
  std::string texts;
  const char* says;
};

// Damage in either file must leave no half-loaded book: load still returns an object, but it is
// empty, explains itself in error() and answers every lookup with an empty step.
TEST(HintBook, ADamagedFileLeavesItEmptyAndSaysWhy) {
  const DamageCase cases[] = {
      {"no table", nullptr, texts(), "hint_steps.json"},
      {"a table that is not JSON", "{\"flags\": [1", texts(), "hint_steps.json"},
      {"a step outside the list", R"({"flags": [1], "steps": ["A"], "sets": [["0", 1, [3]]]})", texts(),
       "outside the list"},
      {"a key that is not hexadecimal", R"({"flags": [1], "steps": ["A"], "sets": [["zz", 1, [0]]]})", texts(),
       "hexadecimal"},
      {"a place that is not a number", R"({"flags": [1], "steps": ["A"], "sets": [["0", 1, [0], [0, "x"]]]})", texts(),
       "not whole"},
      {"a key flag outside the store", R"({"flags": [9999], "steps": ["A"], "sets": []})", texts(), "outside the store"},
      {"a set without a step", R"({"flags": [1], "steps": ["A"], "sets": [["0", 1]]})", texts(), "[key, taps"},
      {"texts with two levels", kTable, R"({"steps": {"A": {"en": ["one", "two"]}}})", "three levels"},
      {"texts that are not an object", kTable, "[1, 2]", "hints.json"},
  };
  for (const auto& c : cases) {
    FixtureContent content;
    // hints.json is written in every case, so the row without a table tests a missing
    // hint_steps.json and nothing else.
    if (c.table) content.file("hint_steps.json", c.table);
    content.file("hints.json", c.texts);
    auto book = game::HintBook::load(content.path());
    EXPECT_TRUE(book->empty()) << c.what;
    EXPECT_NE(book->error().find(c.says), std::string::npos) << c.what << ": " << book->error();
    // With no flags and view 1 an intact kTable would give A, so the last two rows also prove that
    // a good table is dropped when the texts are bad.
    EXPECT_EQ(book->step(Flags{}, 1), "") << c.what;
  }
}

// Korean has no texts in the file and falls back to English at the same level, not to the first
// one.
TEST(HintBook, TextsByLanguageAndLevelWithEnglishWhereALanguageHasNone) {
  FixtureContent content;
  content.file("hint_steps.json", kTable);
  content.file("hints.json", texts());
  auto book = game::HintBook::load(content.path());
  EXPECT_EQ(book->text("A", "en", 0), "A nudge");
  EXPECT_EQ(book->text("A", "ja", 2), "A 答え");
  EXPECT_EQ(book->text("A", "ko", 1), "A pointer");
  // Levels run from 0 to 2. One past either end gives an empty text instead of an out-of-range
  // read.
  EXPECT_EQ(book->text("A", "en", 3), "");
  EXPECT_EQ(book->text("A", "en", -1), "");
  // L is a step of the table without any texts, so there is no English to fall back on either.
  EXPECT_EQ(book->text("L", "en", 0), "");
}

// The window's label and button, the view strip and the flag store.
std::string window_scene() {
  // The label starts as "scene text" so that a test can tell an untouched label from one the
  // window has written. HintView finds its label and button through the paths in its fields, so
  // the names here must agree with them.
  return puzzle_tests::scene(nlohmann::json::array({
      puzzle_tests::view_strip(),
      {{"name", "HintStep"}, {"size", {780, 380}}, {"label", {{"text", "scene text"}, {"size", 44}}}},
      {{"name", "HintMore"}, {"size", {480, 120}}, {"image", nlohmann::json::object()},
       {"button", {{{"object", "Canvas/Hints"}, {"op", "HintView.More"}}}}},
      {{"name", "Hints"},
       {"components", {{{"type", "HintView"}, {"fields", {{"HintStep", "Canvas/HintStep"}, {"HintMore", "Canvas/HintMore"}}}}}}},
  }));
}

// The answer is the text after two taps on the button. The Korean row expects the English texts.
struct WindowCase {
  const char* language;
  const char* nudge;
  const char* answer;
};

TEST(HintView, ShowsTheNudgeThenEachLevelAndStartsAgainWhenTheStepIsDone) {
  const WindowCase cases[] = {{"en", "A nudge", "A answer"}, {"ja", "A ひと言", "A 答え"}, {"ko", "A nudge", "A answer"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    FixtureContent content;
    content.file("hint_steps.json", kTable);
    content.file("hints.json", texts());
    content.scene("veskroom1", window_scene());
    // Each language gets a data directory of its own, so flag 1 set in one pass cannot reach the
    // next. Declared before the game, it also outlives it.
    testing_support::TempDir data;
    platform::HeadlessOptions options;
    options.data_dir = data.path();
    options.language = c.language;
    TestGame game(content.path(), data.path(), options);
    game.load("veskroom1");
    auto& label = *game.find("HintStep")->label;
    // Nothing is read before the window opens.
    game.frames(2);
    // Two frames with the window closed must leave the scene's own text alone.
    EXPECT_EQ(label.text, "scene text");
    ASSERT_TRUE(game.call("HintView.Show"));
    EXPECT_EQ(label.text, c.nudge);
    EXPECT_TRUE(game.find("HintMore")->active_self());
    ASSERT_TRUE(game.tap("HintMore"));
    // The second tap goes from level 1 to level 2, the last one, and so the button disappears.
    ASSERT_TRUE(game.tap("HintMore"));
    EXPECT_EQ(label.text, c.answer);
    EXPECT_FALSE(game.find("HintMore")->active_self());
    // The step is done: the next one starts at its nudge, and the button is back.
    game::veskFlagManager::Instance(game.engine())->flags.put(1, true);
    // The flag was put straight into the store, so the window only notices it when a frame runs.
    // The key changes from "0" to "1", and the step from A to C.
    game.frames(1);
    // Only the step's letter is checked because the rest depends on the language; the level check
    // below covers the nudge.
    EXPECT_NE(label.text.find("C "), std::string::npos) << label.text;
    EXPECT_EQ(game.engine().scene().find_first<game::HintView>()->level(), 0);
    EXPECT_TRUE(game.find("HintMore")->active_self());
    // Opened again, the hint starts over.
    ASSERT_TRUE(game.tap("HintMore"));
    // The tap before raised the level to 1, so a level of 0 afterwards can only come from opening
    // the window again.
    ASSERT_TRUE(game.call("HintView.Show"));
    EXPECT_EQ(game.engine().scene().find_first<game::HintView>()->level(), 0);
  }
}

// A missing book must not break the window: the label is emptied and the button hidden, since
// there is no further level to offer.
TEST(HintView, WithoutItsFilesTheWindowKeepsWorkingAndSaysWhyOnce) {
  FixtureContent content;
  content.scene("veskroom1", window_scene());
  TestGame game(content.path());
  game.load("veskroom1");
  ASSERT_TRUE(game.call("HintView.Show"));
  // Further frames give the window the chance to repeat its message, which the count below would
  // reveal.
  game.frames(3);
  EXPECT_EQ(game.find("HintStep")->label->text, "");
  EXPECT_FALSE(game.find("HintMore")->active_self());
  int said = 0;
  for (const auto& line : game.log())
    if (line.find("hints: hint_steps.json") != std::string::npos) ++said;
  EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace hint_tests
