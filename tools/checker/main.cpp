// completability_check [--content DIR] [--endings-only] [--walkthrough N FILE]... [--buttons]
// searches every progress state of the room from a new game; exit 0 when all three
// endings can be reached and no reachable state is a dead end, 1 otherwise, 2 when the
// room cannot be loaded or the command line is wrong.
// --endings-only stops once every ending is reached, with the fewest taps to each, and
// exits 0 when all three are. CHECKER_TRACE=1 in the environment prints the progress.
// --hints checks the game's hint table (content/hint_steps.json) against the one the
// search by taps over every state gives, and that every hint it names has its texts
// (content/hints.json); exit 0 when both hold. --write-hints FILE writes the table, with a
// digest of each content file the room was loaded from, so that tools/content.py --check
// can tell a stale table in a moment.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "tools/checker/hint_table.h"
#include "tools/checker/verdict.h"

#ifndef CONTENT_DIR
#define CONTENT_DIR "content"
#endif

namespace {

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The hint table as the room gives it, against the committed one and the hint texts.
int check_hints(checker::Room& room, const std::filesystem::path& content, const std::string& write_to) {
  checker::RuleBook book(room);
  const auto table = checker::hint_table(book, room.new_game());
  const std::string json = checker::to_json(table, room, checker::room_sources(content));
  std::cout.setf(std::ios::fixed);
  std::cout.precision(2);
  std::cout << "hints: " << table.sets << " reachable sets of progress flags over " << table.states << " states, "
            << table.entries.size() << " with a way to an ending, " << checker::named_steps(table, room).size()
            << " steps named; " << table.seconds << " s\n";
  std::cout << "hint table: " << json.size() / 1024 << " KB; a search over the " << table.places << " places and "
            << table.links << " taps between them instead: " << table.query_ms * 1000 << " us a query, "
            << table.query_disagreements << " disagreeing with the table\n";
  if (!write_to.empty()) {
    std::ofstream out(write_to, std::ios::binary);
    out << json;
    if (!out) {
      std::cerr << "completability_check: cannot write " << write_to << "\n";
      return 2;
    }
    return 0;
  }
  const auto cover = checker::coverage(table, room, read(content / "hints.json"));
  std::cout << "reachable sets of progress flags without a hint text: " << cover.uncovered;
  for (const auto& step : cover.missing) std::cout << " " << step;
  std::cout << "\n";
  const bool fresh = read(content / "hint_steps.json") == json;
  std::cout << "hint table " << (fresh ? "up to date" : "STALE: run completability_check --write-hints content/hint_steps.json")
            << "\n";
  return fresh && cover.uncovered == 0 && table.query_disagreements == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = CONTENT_DIR;
  std::vector<std::pair<int, std::string>> walkthroughs;
  bool list_buttons = false;
  bool hints = false;
  std::string write_hints;
  checker::Scope scope;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (a == "--endings-only") {
      scope.endings_only = true;
    } else if (a == "--buttons") {
      list_buttons = true;
    } else if (a == "--hints") {
      hints = true;
    } else if (a == "--write-hints" && i + 1 < argc) {
      write_hints = argv[++i];
    } else if (a == "--walkthrough" && i + 2 < argc) {
      const std::string n = argv[i + 1];
      if (n.size() != 1 || n[0] < '1' || n[0] > '3') {
        std::cerr << "completability_check: --walkthrough takes an ending 1..3, not '" << n << "'\n";
        return 2;
      }
      walkthroughs.emplace_back(n[0] - '0', argv[i + 2]);
      i += 2;
    } else {
      std::cerr << "usage: completability_check [--content DIR] [--endings-only] [--walkthrough N FILE]... [--buttons]\n"
                   "       completability_check [--content DIR] --hints | --write-hints FILE\n";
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
  if (hints || !write_hints.empty()) return check_hints(room, content, write_hints);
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
