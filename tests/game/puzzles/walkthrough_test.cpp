// The three walkthroughs of content/walkthroughs/, each played from a new game on the
// title to its ending scene through the console, with real taps.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/app.h"
#include "tests/support/test_game.h"

namespace puzzle_tests {
namespace {

class Walkthrough : public ::testing::TestWithParam<int> {};

TEST_P(Walkthrough, ReachesItsEndingFromANewGame) {
  std::string script = std::string(CONTENT_DIR) + "/walkthroughs/ending" + std::to_string(GetParam()) + ".txt";
  ASSERT_TRUE(std::filesystem::exists(script)) << script;
  testing_support::TempDir data;
  auto r = testing_support::run_app({"--headless", "--start-scene", "vesktitle", "--data-dir", data.path().string(), "--script", script});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The script ends on "expect scene veskending<N>"; make sure it still does.
  std::ifstream file(script);
  std::string line, last;
  while (std::getline(file, line))
    if (!line.empty()) last = line;
  EXPECT_EQ(last, "expect scene veskending" + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Endings, Walkthrough, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Ending" + std::to_string(info.param); });

}  // namespace
}  // namespace puzzle_tests
