// Every reachable state of the room, one set of progress flags at a time. For each set
// it holds the views reached with no close-up open, and per close-up page the views
// under it reached, as bit sets: a page's buttons do the same over every view, so they
// are taken once for all the views under it, and the item bar once for all views. Then
// backward from the endings, the same way, to find the states that can still finish.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "tools/checker/rule_book.h"

namespace checker {

// What the search over every state found.
struct Reach {
  double states = 0;             // reachable (flags, view, page)
  double flag_sets = 0;          // distinct sets of progress flags, selection left out
  size_t flag_sets_selected = 0; // distinct sets of progress flags, selection included
  size_t positions = 0;          // (view, page) pairs reached
  double dead_ends = 0;          // reachable states that can no longer finish
  std::optional<State> fewest_flags_dead_end;  // of those, one with the fewest flags set
  std::vector<char> offered, effective;  // per button: offered at a reachable state; changed one there
  double forward_seconds = 0, backward_seconds = 0;
};

class FlagSetSearch {
 public:
  // With the branches in `book`, learned further as needed; every branch taken is noted
  // in the book for its confirmation.
  explicit FlagSetSearch(RuleBook& book);
  ~FlagSetSearch();
  FlagSetSearch(const FlagSetSearch&) = delete;
  FlagSetSearch& operator=(const FlagSetSearch&) = delete;

  // Forward from `home`, then backward from the endings.
  Reach run(const State& home);
  // After run: whether `st` was reached and can no longer finish.
  bool dead(const State& st) const;

 private:
  class Search;
  std::unique_ptr<Search> search_;
};

}  // namespace checker
