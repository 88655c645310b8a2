// What the room's buttons did with the operations of the rule tables, the locks, the
// sequences and the endings, over the reachable states: which were never offered, which
// never changed a state, which only other operations' timers run.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/checker/room.h"

namespace checker {

// The operations of the rule tables, the locks, the sequences and the endings, sorted by
// what the buttons that run them did: `offered` and `effective` say per button whether
// it was offered at a reachable state and whether it ever changed the state there.
struct OperationUse {
  std::vector<std::string> never_offered, never_effective;
  std::vector<std::string> scheduled;  // run by other operations' timers, not by buttons
};
OperationUse operation_use(const std::vector<Move>& moves, const std::vector<char>& offered,
                           const std::vector<char>& effective);
// The three lines of a report on what the operations did.
void print(const OperationUse& use, std::ostream& out);

}  // namespace checker
