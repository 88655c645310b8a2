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

inline bool consent(game::Consent c) { return game::GdManager::Instance()->flags[c]; }

// Calls an operation between frames, as a button of this frame would.
inline void call_now(testing_support::TestGame& game, const std::string& type, const std::string& op) {
  engine::Component* c = game.engine().find_first(type);
  ASSERT_NE(c, nullptr) << "no " << type;
  std::string why;
  ASSERT_TRUE(game.engine().call(*c, op, std::nullopt, &why)) << why;
}

struct ProgramRun {
  int exit_code = -1;
  std::string out, err;
};

// The program on a console script, in the given data folder, with extra options.
inline ProgramRun run_program(const std::filesystem::path& data, const std::string& script, const std::string& options = "") {
  auto script_file = data / "script.txt";
  auto out_file = data / "out.txt";
  auto err_file = data / "err.txt";
  std::ofstream(script_file) << script;
  std::string cmd = std::string(ESCAPE_ROOM_BIN) + " --headless --content " + CONTENT_DIR + " --data-dir " +
                    data.string() + " " + options + " --script " + script_file.string() + " >" + out_file.string() +
                    " 2>" + err_file.string();
  int status = std::system(cmd.c_str());
  ProgramRun r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  r.out = slurp(out_file);
  r.err = slurp(err_file);
  return r;
}

}  // namespace ads_tests
