// Every fuzz target over its seed corpus and over the inputs that once failed it.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fuzz/targets.h"

namespace {

struct Case {
  const char* name;  // the target, and its folders corpus/NAME and regressions/NAME
  fuzz::Target target;
};

class Replay : public ::testing::TestWithParam<Case> {};

TEST_P(Replay, EveryKeptInputRunsCleanly) {
  const std::filesystem::path here = FUZZ_DIR;
  int inputs = 0;
  for (const char* folder : {"corpus", "regressions"}) {
    auto dir = here / folder / GetParam().name;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
      // A failing input aborts or traps here, as under the fuzzer.
      GetParam().target(bytes.data(), bytes.size());
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0) << "no seed inputs for " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay,
                         ::testing::Values(Case{"scene_file", fuzz::scene_file}, Case{"settings_file", fuzz::settings_file},
                                           Case{"countries_file", fuzz::countries_file}, Case{"prefs_file", fuzz::prefs_file},
                                           Case{"script_line", fuzz::script_line}, Case{"console_run", fuzz::console_run}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
