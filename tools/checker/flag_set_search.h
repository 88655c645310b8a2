// Every reachable state of the room, one set of progress flags at a time. For each set
// it holds the views reached with no close-up open, and per close-up page the views
// under it reached, as bit sets: a page's buttons do the same over every view, so they
// are taken once for all the views under it, and the item bar once for all views. Then
// backward from the endings, the same way, to find the states that can still finish.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/checker/rule_book.h"

namespace checker {

// What a search found, by either way of searching.
struct Figures {
  double states = 0;     // reachable (flags, view, page)
  double flag_sets = 0;  // distinct sets of progress flags, selection left out
  size_t positions = 0;  // (view, page) pairs reached
  size_t checked = 0;    // learned branches run again from reachable states
  size_t different = 0;  // of those, runs that did something else than learned
  std::vector<std::string> problems;  // the first of those, and anything else that voids the verdict
  double dead_ends = 0;               // reachable states that can no longer finish
  std::optional<State> dead_end;      // one of them, the nearest to a new game
  std::vector<int> dead_end_path;     // and the taps that reach it (move indices)
  bool dead_end_nearest = false;      // else too far to find the taps: the one with the fewest flags
};

struct Reach : Figures {
  size_t nodes = 0;                      // distinct sets of progress flags, selection included
  std::vector<char> offered, effective;  // per button: offered at a reachable state; changed one there
  double forward_seconds = 0, backward_seconds = 0;
};

// From `home`, with the branches in `book` (learned further as needed). Each branch is
// run again at the end from the first state it was taken from at each slot and from
// the one with the most flags set there. The nearest dead end is searched for tap by
// tap over at most `nearest_limit` states.
Reach explore_flag_sets(RuleBook& book, const State& home, size_t nearest_limit);

}  // namespace checker
