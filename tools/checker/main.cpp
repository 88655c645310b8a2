// completability_check [--content DIR] [--endings-only] [--rounds N] [--explicit [--limit STATES]]
//                      [--walkthrough N FILE]... [--buttons]
// explores every progress state of the room from a new game; exit 0 when all three
// endings can be reached and no reachable state is a dead end, 1 otherwise, 2 when the
// room cannot be loaded or the command line is wrong.
// The fewest taps come from rounds of one tap each (symbolic_search.h), the verdict from
// the search over every state one set of flags at a time (flag_set_search.h).
// --endings-only stops once every ending is reached, with the fewest taps to each, and
// exits 0 when all three are; --rounds N searches by rounds only, stopping after N taps
// (a verdict only when no state lies farther).
// --explicit runs the older search state by state instead, which stops at --limit
// positions held. CHECKER_TRACE=1 in the environment prints either search's progress.
#include <fstream>
#include <cstdlib>
#include <iostream>

#include "tools/checker/explorer.h"
#include "tools/checker/symbolic_search.h"

#ifndef CONTENT_DIR
#define CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
  std::filesystem::path content = CONTENT_DIR;
  std::vector<std::pair<int, std::string>> walkthroughs;
  size_t limit = 30'000'000;
  bool list_buttons = false;
  bool explicit_search = false;
  checker::Scope scope;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (a == "--limit" && i + 1 < argc) {
      char* end = nullptr;
      const char* text = argv[++i];
      limit = std::strtoul(text, &end, 10);
      if (!*text || *end || limit == 0) {
        std::cerr << "completability_check: --limit takes a positive number of states, not '" << text << "'\n";
        return 2;
      }
    } else if (a == "--rounds" && i + 1 < argc) {
      char* end = nullptr;
      const char* text = argv[++i];
      scope.max_rounds = std::strtoul(text, &end, 10);
      if (!*text || *end) {
        std::cerr << "completability_check: --rounds takes a number of taps, not '" << text << "'\n";
        return 2;
      }
    } else if (a == "--endings-only") {
      scope.endings_only = true;
    } else if (a == "--explicit") {
      explicit_search = true;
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
      std::cerr << "usage: completability_check [--content DIR] [--endings-only] [--rounds N] [--explicit [--limit STATES]] "
                   "[--walkthrough N FILE]... [--buttons]\n";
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
  std::array<std::optional<std::vector<int>>, 4> shortest;
  bool ok = false;
  if (explicit_search) {
    auto report = explorer.explore(limit);
    explorer.print(report, std::cout);
    shortest = report.shortest;
    ok = report.ok();
  } else {
    auto verdict = checker::search(explorer, scope);
    checker::print(verdict, explorer, std::cout);
    shortest = verdict.shortest;
    ok = scope.endings_only ? verdict.endings_ok() : verdict.ok();
  }
  for (const auto& [n, file] : walkthroughs) {
    if (!shortest[n]) continue;
    std::ofstream out(file);
    out << explorer.script(*shortest[n]);
    if (!out) {
      std::cerr << "completability_check: cannot write " << file << "\n";
      return 2;
    }
  }
  return ok ? 0 : 1;
}
