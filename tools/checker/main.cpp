// completability_check [--content DIR] [--endings-only] [--walkthrough N FILE]... [--buttons]
// searches every progress state of the room from a new game; exit 0 when all three
// endings can be reached and no reachable state is a dead end, 1 otherwise, 2 when the
// room cannot be loaded or the command line is wrong.
// --endings-only stops once every ending is reached, with the fewest taps to each, and
// exits 0 when all three are. CHECKER_TRACE=1 in the environment prints the progress.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "tools/checker/verdict.h"

#ifndef CONTENT_DIR
#define CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
  std::filesystem::path content = CONTENT_DIR;
  std::vector<std::pair<int, std::string>> walkthroughs;
  bool list_buttons = false;
  checker::Scope scope;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (a == "--endings-only") {
      scope.endings_only = true;
    } else if (a == "--buttons") {
      list_buttons = true;
    } else if (a == "--walkthrough" && i + 2 < argc) {
      const std::string n = argv[i + 1];
      if (n.size() != 1 || n[0] < '1' || n[0] > '3') {
        std::cerr << "completability_check: --walkthrough takes an ending 1..3, not '" << n << "'\n";
        return 2;
      }
      walkthroughs.emplace_back(n[0] - '0', argv[i + 2]);
      i += 2;
    } else {
      std::cerr << "usage: completability_check [--content DIR] [--endings-only] [--walkthrough N FILE]... [--buttons]\n";
      return 2;
    }
  }
  checker::Room room;
  if (auto err = room.load(content); !err.empty()) {
    std::cerr << "completability_check: " << err << "\n";
    return 2;
  }
  if (list_buttons) {
    for (const auto& m : room.moves())
      std::cout << "view " << m.view << " page " << m.page << " " << m.button << ": " << m.ops << "\n";
    return 0;
  }
  const auto verdict = checker::check(room, scope);
  checker::print(verdict, room, std::cout);
  for (const auto& [n, file] : walkthroughs) {
    if (!verdict.shortest[n]) continue;
    std::ofstream out(file);
    out << room.script(*verdict.shortest[n]);
    if (!out) {
      std::cerr << "completability_check: cannot write " << file << "\n";
      return 2;
    }
  }
  return (scope.endings_only ? verdict.endings_ok() : verdict.ok()) ? 0 : 1;
}
