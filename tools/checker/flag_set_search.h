// Every reachable state of the room, one set of progress flags at a time. For each set
// it holds the views reached with no close-up open, and per close-up page the views
// under it reached, as bit sets: a page's buttons do the same over every view, so they
// are taken once for all the views under it, and the item bar once for all views. Then
// backward from the endings, the same way, to find the states that can still finish.
#pragma once

#include <vector>

#include "tools/checker/rule_book.h"

namespace checker {

// Reachable states that can no longer finish: flags, and the views with no close-up
// (page -1) or under close-up `page`.
struct DeadSet {
  Bits flags{};
  int page = -1;
  Views views;
};

struct Reach {
  double states = 0;     // reachable (flags, view, page)
  double flag_sets = 0;  // distinct sets of progress flags, selection left out
  size_t positions = 0;  // (view, page) pairs reached
  size_t nodes = 0;      // distinct sets of progress flags
  double dead_ends = 0;
  std::vector<DeadSet> dead;
  std::vector<char> offered, effective;  // per button: offered at a reachable state; changed one there
  size_t checked = 0;    // learned branches run again from reachable states
  size_t different = 0;  // of those, runs that did something else than learned
  std::vector<std::string> problems;
  double forward_seconds = 0, backward_seconds = 0;
};

// From `home`, with the branches in `book` (learned further as needed). Each branch is
// run again at the end from the first state it was taken from at each slot and from
// the one with the most flags set there.
Reach explore_flag_sets(RuleBook& book, const State& home);

}  // namespace checker
