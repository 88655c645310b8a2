// Every reachable state of the room, one set of progress flags at a time. For each set
// it holds the views reached with no close-up open, and per close-up page the views
// under it reached, as bit sets: a page's buttons do the same over every view, so they
// are taken once for all the views under it, and the item bar once for all views. Then
// backward from the endings, the same way, to find the states that can still finish.
#pragma once

#include <optional>
#include <vector>

#include "tools/checker/rule_book.h"

namespace checker {

struct Reach {
  double states = 0;     // reachable (flags, view, page)
  double flag_sets = 0;  // distinct sets of progress flags, selection left out
  size_t positions = 0;  // (view, page) pairs reached
  size_t nodes = 0;      // distinct sets of progress flags
  double dead_ends = 0;
  // The dead end nearest to a new game and the taps to it (move indices), found by a
  // search tap by tap over at most `nearest_limit` states; past that, the dead end with
  // the fewest flags set, and no taps.
  std::optional<State> dead_end;
  std::vector<int> dead_end_path;
  bool dead_end_nearest = false;
  std::vector<char> offered, effective;  // per button: offered at a reachable state; changed one there
  size_t checked = 0;    // learned branches run again from reachable states
  size_t different = 0;  // of those, runs that did something else than learned
  std::vector<std::string> problems;
  double forward_seconds = 0, backward_seconds = 0;
};

// From `home`, with the branches in `book` (learned further as needed). Each branch is
// run again at the end from the first state it was taken from at each slot and from
// the one with the most flags set there.
Reach explore_flag_sets(RuleBook& book, const State& home, size_t nearest_limit);

}  // namespace checker
