// Sorting the room's operations by what the buttons that run them did.
#include "tools/checker/operation_use.h"

#include <set>
#include <span>

#include "game/items/actions_table.h"
#include "game/items/open_table.h"
#include "game/puzzles/lock_table.h"
#include "game/puzzles/sequence_table.h"
#include "game/rooms/navigation_table.h"

namespace checker {

// Gathers the full names of the known operations, then sorts each by the buttons whose bindings
// run it. The flags in `offered` and `effective` are read by the index of the button in `moves`,
// so both must be at least as long as `moves`. An operation that was offered and changed the state
// lands in no list.
OperationUse operation_use(const std::vector<Move>& moves, const std::vector<char>& offered,
                           const std::vector<char>& effective) {
  OperationUse use;
  // Operations of the rule tables, the locks, the sequences and the endings.
  std::vector<std::string> all;
  // Filled while the rules are gathered and read only afterwards, since a rule can schedule an
  // operation that stands later in the tables.
  std::set<std::string> scheduled;
  auto tables = {std::span<const game::rules::Rule>(game::navigation::kMovementRules),
                 std::span<const game::rules::Rule>(game::items::kItemRules)};
  for (auto table : tables)
    for (const auto& rule : table) {
      all.push_back(std::string("MovesVesk.") + rule.name);
      for (const auto& c : rule.cases)
        for (const auto& e : c.effects)
          if (e.what == game::rules::Do::Schedule) scheduled.insert(std::string("MovesVesk.") + e.op);
    }
  for (const auto& rule : game::items::kOpenRules) all.push_back(std::string("MoveAboutItemsVesk.") + rule.name);
  for (const auto& lock : game::puzzles::kLocks) all.push_back(std::string(lock.type) + ".AnswerButton");
  for (const auto& seq : game::puzzles::kSequences) all.push_back(std::string(seq.type) + "." + std::string(seq.trigger));
  for (int e = 1; e <= 3; ++e) all.push_back("MovesVesk.GameEnding" + std::to_string(e));
  for (const auto& op : all) {
    // Taken out before the buttons are looked at, so a scheduled operation is listed here alone,
    // even if a button runs it too.
    if (scheduled.count(op)) {
      use.scheduled.push_back(op);
      continue;
    }
    bool was_offered = false, did = false;
    // The effect is known per button, not per operation: when a button runs two operations and
    // changes the state, both count as effective. One effective button is enough, whatever the
    // others running the same operation did.
    for (size_t mi = 0; mi < moves.size(); ++mi)
      for (const auto& b : moves[mi].bindings)
        if (b.type + "." + b.op == op) {
          was_offered = was_offered || offered[mi];
          did = did || effective[mi];
        }
    // An operation that no button in `moves` runs ends here too, as nothing sets was_offered.
    if (!was_offered) use.never_offered.push_back(op);
    else if (!did) use.never_effective.push_back(op);
  }
  return use;
}

void print(const OperationUse& use, std::ostream& out) {
  auto line = [&](const char* what, const std::vector<std::string>& ops) {
    out << what << ": " << ops.size();
    for (const auto& op : ops) out << " " << op;
    out << "\n";
  };
  line("operations never offered by a reachable button", use.never_offered);
  line("operations offered but never changing the state", use.never_effective);
  line("operations run by other operations' timers", use.scheduled);
}

}  // namespace checker
