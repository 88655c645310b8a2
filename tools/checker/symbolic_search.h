// The completability verdict. The fewest taps to each ending come from rounds of one tap
// each, the states of one position (view and close-up page) held as a decision diagram
// over the progress flags, so the thousands of orders in which independent items can be
// collected cost no more than the few ways they can combine. Every reachable state, and
// which can still finish, come from the search one set of flags at a time
// (flag_set_search.h). What each button does is learned from the game's own components
// (rule_book.h) and checked against fresh runs afterwards.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/checker/explorer.h"
#include "tools/checker/flag_set_search.h"

namespace checker {

struct Verdict : Figures {
  size_t outcomes = 0;   // branches of buttons learned at the positions reached
  size_t runs = 0;       // operations run to learn them
  size_t rounds = 0;     // rounds of one tap each searched (to the endings, or as asked)
  size_t flag_sets_selected = 0;  // distinct sets of progress flags, selection included (every state searched)
  bool complete = false; // every reachable state was found (else the search stopped where it was asked to)
  std::array<std::optional<std::vector<int>>, 4> shortest;  // per ending 1..3: the fewest taps (move indices)
  std::vector<std::string> never_offered, never_effective, scheduled;
  double seconds = 0;
  long peak_mb = 0;
  long bdd_nodes = 0;  // nodes of the diagram table when the search ended
  bool endings_ok() const;  // every ending reachable, the learned branches confirmed
  bool ok() const;          // and the search complete with no dead end
};

// How far to search: every state (the verdict), or only until every ending is reached
// (the fewest taps to each; no dead end can be ruled out then), or by rounds only, at
// most some (a verdict when no state lies farther).
struct Scope {
  bool endings_only = false;
  size_t max_rounds = static_cast<size_t>(-1);
  size_t dead_end_states = 10'000'000;  // the most states the search for the nearest dead end looks at
};

// Runs the search on a loaded explorer. The diagram library holds one table per process,
// so one search runs at a time.
Verdict search(Explorer& explorer, Scope scope = {});
void print(const Verdict& verdict, const Explorer& explorer, std::ostream& out);

}  // namespace checker
