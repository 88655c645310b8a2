// Helpers of the consent and ad tests: the real game content on the headless platform,
// the recorded ad calls, and runs of the program itself.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/state/flag_stores.h"
#include "tests/support/test_game.h"

namespace ads_tests {

inline std::vector<std::string> take_ads(testing_support::TestGame& game) {
  std::vector<std::string> out;
  for (auto& v : game.platform().recorder().take_new("ads")) out.push_back(v.get<std::string>());
  return out;
}

inline std::vector<std::string> scenes_loaded(testing_support::TestGame& game) {
  std::vector<std::string> out;
  for (auto& v : game.platform().recorder().all("scenes")) out.push_back(v.get<std::string>());
  return out;
}

inline bool consent(testing_support::TestGame& game, game::Consent c) {
  return game::GdManager::Instance(game.engine())->flags[c];
}

// Calls an operation between frames, as a button of this frame would.
inline void call_now(testing_support::TestGame& game, const std::string& type, const std::string& op) {
  engine::Component* c = game.engine().scene().find_first(type);
  ASSERT_NE(c, nullptr) << "no " << type;
  std::string why;
  ASSERT_TRUE(game.engine().call(*c, op, std::nullopt, &why)) << why;
}

using testing_support::ProgramRun;

// The program's binary on a console script, in the given data folder, with extra options.
inline ProgramRun run_program(const std::filesystem::path& data, const std::string& script,
                              const std::vector<std::string>& options = {}) {
  std::vector<std::string> args{"--headless", "--content", CONTENT_DIR, "--data-dir", data.string()};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {"--script", "-"});
  return testing_support::run_binary(args, script);
}

}  // namespace ads_tests
