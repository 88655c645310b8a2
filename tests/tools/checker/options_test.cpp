// The checker's command line: every option read as meant, every mistake told in one line
// before the room is loaded, and files it cannot write refused before the search.
#include <gtest/gtest.h>

#include "tests/support/test_game.h"
#include "tools/checker/options.h"

namespace checker_tests {
namespace {

using Args = std::vector<std::string>;

TEST(Options, ReadsEveryOption) {
  // --walkthrough takes two values, an ending and a file, and may be given more than once. Bare
  // flags stand before and after it, so a parser that took one value too many or too few would
  // misread what follows.
  const auto o = checker::parse_options({"--content", "c", "--endings-only", "--walkthrough", "1", "w1.txt",
                                         "--walkthrough", "3", "w3.txt", "--buttons", "--hints"},
                                        "default");
  ASSERT_EQ(o.error, "");
  EXPECT_EQ(o.content, "c");
  EXPECT_TRUE(o.scope.endings_only);
  EXPECT_TRUE(o.list_buttons);
  EXPECT_TRUE(o.hints);
  // The pairs keep the order of the command line.
  EXPECT_EQ(o.walkthroughs, (std::vector<std::pair<int, std::string>>{{1, "w1.txt"}, {3, "w3.txt"}}));
  EXPECT_EQ(o.write_hints, "");

  // With no arguments the content folder falls back to the second parameter.
  const auto plain = checker::parse_options({}, "default");
  EXPECT_EQ(plain.error, "");
  EXPECT_EQ(plain.content, "default");
  EXPECT_FALSE(plain.scope.endings_only || plain.hints || plain.list_buttons || plain.help);
  EXPECT_EQ(checker::parse_options({"--write-hints", "x.json"}, "default").write_hints, "x.json");
  EXPECT_TRUE(checker::parse_options({"--help"}, "default").help);
}

TEST(Options, TellsEachMistakeInOneLine) {
  // The whole message is compared. '12' is refused although it begins with a valid 1. A bare
  // --walkthrough is told about its ending, while "2" alone gets as far as the missing file. The
  // last row puts the mistake after valid options, so those before it must not hide it.
  const struct {
    Args args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus' (--help lists them)"},
      {{"content"}, "unknown option 'content' (--help lists them)"},
      {{"--content"}, "--content takes a folder"},
      {{"--content", ""}, "--content takes a folder"},
      {{"--write-hints"}, "--write-hints takes a file"},
      {{"--walkthrough"}, "--walkthrough takes an ending 1..3, not ''"},
      {{"--walkthrough", "4", "w.txt"}, "--walkthrough takes an ending 1..3, not '4'"},
      {{"--walkthrough", "12", "w.txt"}, "--walkthrough takes an ending 1..3, not '12'"},
      {{"--walkthrough", "2"}, "--walkthrough 2 takes a file to write the taps to"},
      {{"--endings-only", "--walkthrough", "1", "w.txt", "--nope"}, "unknown option '--nope' (--help lists them)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(checker::parse_options(c.args, "default").error, c.error);
  }
}

TEST(Options, RefusesOutputsThatCannotBeWrittenBeforeTheSearch) {
  // A real folder on disk: the last row needs its scenes subfolder to exist, and the third needs
  // "no" not to.
  testing_support::FixtureContent dir;
  const std::string here = dir.path().string();
  const struct {
    Args args;
    std::string error;
  } cases[] = {
      {{"--write-hints", here + "/hints.json"}, ""},
      {{"--walkthrough", "1", here + "/w1.txt"}, ""},
      {{"--write-hints", here + "/no/hints.json"}, "cannot write " + here + "/no/hints.json: no folder " + here + "/no"},
      {{"--walkthrough", "2", here + "/scenes"}, "cannot write " + here + "/scenes: it is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto o = checker::parse_options(c.args, "default");
    // Parsing accepts all four rows, even the paths that cannot be written; looking at the disk is
    // left to check_outputs, which has to be called separately.
    ASSERT_EQ(o.error, "");
    // An empty string means the outputs can be written. The first two rows name files that do not
    // exist yet, which is no error as long as their folder does.
    EXPECT_EQ(checker::check_outputs(o), c.error);
  }
}

}  // namespace
}  // namespace checker_tests
