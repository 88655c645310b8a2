// completability_check [--content DIR] [--endings-only] [--walkthrough N FILE]... [--buttons]
// searches every progress state of the room from a new game; exit 0 when all three
// endings can be reached and no reachable state is a dead end, 1 otherwise, 2 when the
// room cannot be loaded or the command line is wrong (one line on the error stream).
// --endings-only stops once every ending is reached, with the fewest taps to each, and
// exits 0 when all three are. CHECKER_TRACE=1 in the environment prints the progress.
// --hints checks the game's hint table (content/hint_steps.json) against the one the
// search by taps over every state gives, and that every hint it names has its texts
// (content/hints.json); exit 0 when both hold. --write-hints FILE writes the table, with a
// digest of each content file the room was loaded from, so that tools/content.py --check
// can tell a stale table in a moment.
#include <fstream>
#include <iostream>

#include "tools/checker/hint_report.h"
#include "tools/checker/options.h"

#ifndef CONTENT_DIR
#define CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
  const checker::Options o = checker::parse_options(std::vector<std::string>(argv + 1, argv + argc), CONTENT_DIR);
  if (o.help) {
    std::cout << checker::kUsage;
    return 0;
  }
  std::string error = o.error.empty() ? checker::check_outputs(o) : o.error;
  checker::Room room;
  if (error.empty()) error = room.load(o.content);
  if (!error.empty()) {
    std::cerr << "completability_check: " << error << "\n";
    return 2;
  }
  if (o.list_buttons) {
    for (const auto& m : room.moves())
      std::cout << "view " << m.view << " page " << m.page << " " << m.button << ": " << m.ops << "\n";
    return 0;
  }
  if (o.hints || !o.write_hints.empty()) return checker::report_hints(room, o.content, o.write_hints, std::cout, std::cerr);
  const auto verdict = checker::check(room, o.scope);
  checker::print(verdict, room, std::cout);
  for (const auto& [n, file] : o.walkthroughs) {
    if (!verdict.shortest[n]) continue;
    std::ofstream out(file);
    out << room.script(*verdict.shortest[n]);
    if (!out) {
      std::cerr << "completability_check: cannot write " << file << "\n";
      return 2;
    }
  }
  return (o.scope.endings_only ? verdict.endings_ok() : verdict.ok()) ? 0 : 1;
}
