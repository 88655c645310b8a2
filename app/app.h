// The program: command line, platform, engine, first scene, then the script or the game.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Exit codes: 0 done, 1 a script line failed, 2 bad command line or unusable folders.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace app
