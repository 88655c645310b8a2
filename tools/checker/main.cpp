// completability_check [--content DIR] [--limit STATES] [--walkthrough N FILE] [--buttons]: explores every progress
// state of the room from a new game; exit 0 when all three endings can be reached and
// no reachable state is a dead end, 1 otherwise, 2 when the room cannot be loaded.
// CHECKER_TRACE=1 in the environment prints the search's nodes, queue and memory as it goes.
#include <fstream>
#include <iostream>

#include "tools/checker/explorer.h"

#ifndef CONTENT_DIR
#define CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
  std::filesystem::path content = CONTENT_DIR;
  std::vector<std::pair<int, std::string>> walkthroughs;
  size_t limit = 30'000'000;
  bool list_buttons = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (a == "--limit" && i + 1 < argc) {
      limit = std::stoul(argv[++i]);
    } else if (a == "--buttons") {
      list_buttons = true;
    } else if (a == "--walkthrough" && i + 2 < argc) {
      int n = std::atoi(argv[i + 1]);
      if (n < 1 || n > 3) {
        std::cerr << "completability_check: --walkthrough takes an ending 1..3\n";
        return 2;
      }
      walkthroughs.emplace_back(n, argv[i + 2]);
      i += 2;
    } else {
      std::cerr << "usage: completability_check [--content DIR] [--limit STATES] [--walkthrough N FILE]... [--buttons]\n";
      return 2;
    }
  }
  checker::Explorer explorer;
  if (auto err = explorer.load(content); !err.empty()) {
    std::cerr << "completability_check: " << err << "\n";
    return 2;
  }
  if (list_buttons) {
    for (const auto& m : explorer.moves())
      std::cout << "view " << m.view << " page " << m.page << " " << m.button << ": " << m.ops << "\n";
    return 0;
  }
  auto report = explorer.explore(limit);
  explorer.print(report, std::cout);
  for (const auto& [n, file] : walkthroughs) {
    if (!report.shortest[n]) continue;
    std::ofstream(file) << explorer.script(*report.shortest[n]);
  }
  return report.ok() ? 0 : 1;
}
