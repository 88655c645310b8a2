// Console scripts that play the shell as a new player does (tests/scripts/shell/): each
// holds its own expectations; the first line gives the command line it runs with.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/app.h"
#include "tests/support/test_game.h"

namespace {

// Called while gtest registers the suite, before any test body runs, so a .txt file added to the
// folder becomes a case with no change here.
std::vector<std::string> script_names() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::string(SCRIPTS_DIR) + "/shell"))
    if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
  // The directory iterator promises no order; sorting keeps the case order the same.
  std::sort(names.begin(), names.end());
  return names;
}

class ShellScripts : public ::testing::TestWithParam<std::string> {};

TEST_P(ShellScripts, Pass) {
  std::ifstream file(std::string(SCRIPTS_DIR) + "/shell/" + GetParam() + ".txt");
  ASSERT_TRUE(file);
  std::stringstream script;
  script << file.rdbuf();
  std::string first;
  // Reads from a copy so that `script` stays whole for the run below; std::ws skips blank lines
  // before the header.
  std::getline(std::istringstream(script.str()) >> std::ws, first);
  const std::string kArgs = "# args:";
  ASSERT_EQ(first.rfind(kArgs, 0), 0u) << "the first line gives the command line: # args: ...";
  testing_support::TempDir data;
  std::vector<std::string> args{"--headless", "--content", CONTENT_DIR, "--data-dir", data.path().string()};
  std::istringstream words(first.substr(kArgs.size()));
  // Words split at whitespace alone, so an argument in the header cannot contain a space.
  for (std::string w; words >> w;) args.push_back(w);
  args.insert(args.end(), {"--script", "-"});
  std::istringstream in(script.str());
  std::ostringstream out, err;
  EXPECT_EQ(app::run(args, in, out, err), 0) << err.str() << "\n" << out.str();
}

// The file stem becomes the case name, and gtest accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(Shell, ShellScripts, ::testing::ValuesIn(script_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
