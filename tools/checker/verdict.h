// The completability verdict: the fewest taps to each ending by the search by taps
// (tap_search.h), every reachable state and which can still finish by the search over
// sets of flags (flag_set_search.h), the nearest dead end by taps again, and at the end
// every learned branch run again where the searches took it (rule_book.h).
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/checker/flag_set_search.h"
#include "tools/checker/operation_use.h"
#include "tools/checker/tap_search.h"

namespace checker {

struct Verdict : Reach, Confirmation {
  bool complete = false;  // every reachable state was searched (else the endings only)
  std::array<std::optional<Taps>, 4> shortest;  // per ending 1..3: the fewest taps
  size_t depth = 0;                             // the taps searched to
  size_t tap_states = 0;                        // the states the search by taps held
  size_t branches = 0;                          // branches of buttons learned
  size_t runs = 0;                              // operations run to learn them
  std::optional<State> dead_end;                // the nearest dead end, else one with the fewest flags
  Taps dead_end_path;                           // and the taps that reach it
  bool dead_end_nearest = false;                // false: too far to find the taps
  OperationUse use;
  double seconds = 0, taps_seconds = 0, confirm_seconds = 0;
  long peak_mb = 0;  // the process's peak resident memory when the check ended
  bool endings_ok() const;  // every ending reachable, the learned branches confirmed
  bool ok() const;          // and every state searched with no dead end
};

// How far to search: every state (the verdict), or only until every ending is reached
// (the fewest taps to each; no dead end can be ruled out then).
struct Scope {
  bool endings_only = false;
  size_t dead_end_states = 10'000'000;  // the most states the search for the nearest dead end looks at
};

Verdict check(Room& room, Scope scope = {});
void print(const Verdict& verdict, const Room& room, std::ostream& out);

}  // namespace checker
