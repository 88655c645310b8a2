// The hint table as the room gives it, against the committed one and the hint texts.
#include "tools/checker/hint_report.h"

#include <fstream>

#include "tools/checker/hint_file.h"
#include "tools/checker/room_files.h"

namespace checker {

// Builds the hint table by a search from a new game, prints its figures, then either writes the
// table or checks the committed files against it. One JSON text serves both ways, so a file
// written here matches a later check byte for byte as long as the room gives the same table.
int report_hints(Room& room, const std::filesystem::path& content, const std::string& write_to, std::ostream& out,
                 std::ostream& err) {
  RuleBook book(room);
  const auto table = hint_table(book, room.new_game());
  const std::string json = to_json(table, room);
  out.setf(std::ios::fixed);
  out.precision(2);
  out << "hints: " << table.sets << " reachable sets of progress flags over " << table.states << " states, "
      << table.entries.size() << " with a way to an ending, " << named_steps(table, room).size() << " steps named; "
      << table.seconds << " s\n";
  // The size is cut to whole KB, so 2047 bytes print as 1; query_ms is in milliseconds, and 0.25
  // prints as 250.00 us.
  out << "hint table: " << json.size() / 1024 << " KB; a search over the " << table.places << " places and "
      << table.links << " taps between them instead: " << table.query_ms * 1000 << " us a query, "
      << table.query_disagreements << " disagreeing with the table\n";
  if (!write_to.empty()) {
    std::ofstream file(write_to, std::ios::binary);
    file << json;
    if (!file) {
      err << "completability_check: cannot write " << write_to << "\n";
      return 2;
    }
    return 0;
  }
  const auto cover = coverage(table, room, read_bytes(content / "hints.json").value_or(""));
  out << "reachable sets of progress flags without a hint text: " << cover.uncovered;
  for (const auto& step : cover.missing) out << " " << step;
  out << "\n";
  // A committed table that cannot be read equals no text, so it counts as stale.
  const bool fresh = read_bytes(content / "hint_steps.json") == json;
  out << "hint table " << (fresh ? "up to date" : "STALE: run completability_check --write-hints content/hint_steps.json")
      << "\n";
  // Disagreeing queries fail the check even when both files hold; when writing, they are only
  // printed.
  return fresh && cover.uncovered == 0 && table.query_disagreements == 0 ? 0 : 1;
}

}  // namespace checker
