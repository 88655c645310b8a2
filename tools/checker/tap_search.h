// The search by taps: breadth first from a new game over the learned branches, one tap
// a level, so a state is first met by the fewest taps that reach it. It gives the fewest
// taps to each ending (the written walkthroughs), the taps to the nearest dead end, and,
// run to exhaustion on a small room, every state with which of them can still finish.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tools/checker/rule_book.h"

namespace checker {

using Taps = std::vector<int>;  // move indices, in the order tapped

// Every state of a room searched by taps, for rooms small enough to hold them all.
struct Exhaustive {
  size_t states = 0;
  size_t flag_sets = 0;  // distinct sets of progress flags, selection left out
  size_t positions = 0;  // (view, page) pairs reached
  size_t dead_ends = 0;  // states from which no ending can be reached
  std::optional<State> nearest_dead_end;
  Taps dead_end_taps;
  std::array<std::optional<Taps>, 4> fewest;  // per ending 1..3
};

class TapSearch {
 public:
  // From `home`, with the branches in `book` (learned further as needed); every branch
  // taken is noted in the book for its confirmation.
  TapSearch(RuleBook& book, const State& home);

  // Searches until every ending is offered, or no state is left: per ending 1..3 the
  // fewest taps, its own button last.
  std::array<std::optional<Taps>, 4> fewest_taps();
  // The first state, in order of taps, that `dead` holds for, and the taps to it; none
  // when no such state lies within the first `limit` states.
  std::optional<std::pair<State, Taps>> nearest(const std::function<bool(const State&)>& dead, size_t limit);
  // Every state, and which of them can still finish.
  Exhaustive exhaust();
  // Every state in order of taps: `seen(i)` as state i is passed on, then `edge(i, move, j)`
  // for each branch it takes, into state j (found again or just added).
  void each_edge(const std::function<void(size_t)>& seen, const std::function<void(size_t, int, size_t)>& edge);
  const State& state(size_t i) const { return states_[i]; }
  size_t parent(size_t i) const { return parent_[i]; }
  int move(size_t i) const { return move_[i]; }  // -1 for the first state
  // The ending buttons offered at state i, per ending (-1: none).
  std::array<int, 4> endings_at(size_t i);

  size_t states() const { return states_.size(); }
  // The taps from a new game to the farthest state passed on so far.
  size_t depth() const { return expanded_ == 0 ? 0 : taps_to(expanded_ - 1).size(); }

 private:
  // Visits states in order of taps, passing each one on when first visited, until `stop`
  // holds for one (its index) or `limit` states were visited (-1).
  long visit(const std::function<bool(size_t)>& stop, size_t limit = static_cast<size_t>(-1));
  void start(const State& home);
  void expand(size_t i);
  bool add(const State& st, size_t parent, int move);
  Taps taps_to(size_t i) const;
  size_t index_of(const State& st) const;

  RuleBook& book_;
  std::vector<State> states_;
  std::vector<std::uint32_t> parent_;
  std::vector<std::int32_t> move_;  // the tap that first reached it
  std::vector<std::array<int, 4>> endings_of_slot_;  // per slot: the ending buttons, [0] -2 until known
  std::vector<std::uint32_t> table_;  // open addressing: state index + 1, 0 empty
  size_t expanded_ = 0;
  bool keep_edges_ = false;
  std::vector<std::uint32_t> edges_, edges_from_;  // while kept: successors, and where each state's begin
  std::function<void(size_t, int, size_t)> on_edge_;
};

}  // namespace checker
