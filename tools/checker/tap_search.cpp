// The breadth-first search by taps over the rule book.
#include "tools/checker/tap_search.h"

#include <algorithm>
#include <bit>
#include <set>
#include <unordered_set>

namespace checker {

namespace {

int popcount(const Bits& b) { return std::popcount(b[0]) + std::popcount(b[1]); }

}  // namespace

TapSearch::TapSearch(RuleBook& book, const State& home) : book_(book) { start(home); }

void TapSearch::start(const State& home) {
  states_.clear();
  parent_.clear();
  move_.clear();
  edges_.clear();
  edges_from_.clear();
  expanded_ = 0;
  table_.assign(1 << 16, 0);
  add(home, 0, -1);
}

bool TapSearch::add(const State& st, size_t parent, int move) {
  // Growing at half load keeps an empty slot in the table, which ends each probe. Doubling from 1
  // << 16 keeps the size a power of two, so `& mask` can stand in for a remainder; the first
  // growth comes when 32768 states are stored.
  if (states_.size() * 2 >= table_.size()) {
    std::vector<std::uint32_t> grown(table_.size() * 2, 0);
    const size_t mask = grown.size() - 1;
    // The stored states are distinct, so rehashing looks only for a free slot and compares
    // nothing.
    for (std::uint32_t k : table_)
      if (k)
        for (size_t h = StateHash()(states_[k - 1]) & mask;; h = (h + 1) & mask)
          if (!grown[h]) {
            grown[h] = k;
            break;
          }
    table_ = std::move(grown);
  }
  const size_t mask = table_.size() - 1;
  size_t h = StateHash()(st) & mask;
  for (; table_[h]; h = (h + 1) & mask)
    if (states_[table_[h] - 1] == st) return false;
  states_.push_back(st);
  // Taken after the push, the size is the new state's index plus one, which leaves 0 to mean
  // empty.
  table_[h] = static_cast<std::uint32_t>(states_.size());
  parent_.push_back(static_cast<std::uint32_t>(parent));
  move_.push_back(move);
  return true;
}

void TapSearch::expand(size_t i) {
  // A copy, because add() may reallocate states_ while this state is still in use.
  const State st = states_[i];
  const int s = slot(st.view, st.page);
  const int flags_set = popcount(st.flags);
  const auto& ms = book_.moves_at(s);
  // Entry i must belong to state i, which holds because visit() expands states in index order,
  // each once.
  if (keep_edges_) edges_from_.push_back(static_cast<std::uint32_t>(edges_.size()));
  for (size_t k = 0; k < ms.size(); ++k) {
    // Ending buttons are never followed; endings_at() reports them instead.
    if (book_.moves()[ms[k]].ending || !book_.offered_over(ms[k], s, st.view)) continue;
    const size_t bi = book_.branch(s, k, st);
    book_.note(bi, s, st, flags_set);
    const Branch& b = book_.at(bi);
    if (!b.inside) continue;
    const State next = b.after(st);
    add(next, i, static_cast<int>(ms[k]));
    // Recorded even when add() found the state already there, since the backward pass in exhaust()
    // needs each way into a state.
    if (keep_edges_) edges_.push_back(static_cast<std::uint32_t>(index_of(next)));
    if (on_edge_) on_edge_(i, static_cast<int>(ms[k]), index_of(next));
  }
}

// The state must already be stored: the probe stops only at a match, not at an empty slot.
size_t TapSearch::index_of(const State& st) const {
  const size_t mask = table_.size() - 1;
  size_t h = StateHash()(st) & mask;
  while (states_[table_[h] - 1] != st) h = (h + 1) & mask;
  return table_[h] - 1;
}

void TapSearch::each_edge(const std::function<void(size_t)>& seen, const std::function<void(size_t, int, size_t)>& edge) {
  start(states_[0]);
  on_edge_ = edge;
  visit([&](size_t i) {
    seen(i);
    return false;
  });
  on_edge_ = nullptr;
}

long TapSearch::visit(const std::function<bool(size_t)>& stop, size_t limit) {
  // The state list is itself the queue: expand() appends to it, so the size is read again on each
  // turn.
  for (size_t i = 0; i < states_.size() && i < limit; ++i) {
    if (stop(i)) return static_cast<long>(i);
    // States expanded by an earlier visit are passed to `stop` again but not expanded twice. A
    // state that stops the visit stays unexpanded, so a later visit resumes there.
    if (i == expanded_) {
      expand(i);
      ++expanded_;
    }
  }
  return -1;
}

Taps TapSearch::taps_to(size_t i) const {
  Taps taps;
  for (; move_[i] >= 0; i = parent_[i]) taps.push_back(move_[i]);
  std::reverse(taps.begin(), taps.end());
  return taps;
}

std::array<int, 4> TapSearch::endings_at(size_t i) {
  const State& st = states_[i];
  const int s = slot(st.view, st.page);
  if (endings_of_slot_.empty()) endings_of_slot_.assign(kSlots, {-2, -1, -1, -1});
  auto& known = endings_of_slot_[static_cast<size_t>(s)];
  if (known[0] == -2) {
    known[0] = -1;
    for (int e = 1; e <= 3; ++e) known[static_cast<size_t>(e)] = book_.ending_move(s, e);
  }
  // The cache holds which buttons a slot has; whether each is offered is asked again for the
  // state's view, on a copy so the cache stays intact.
  std::array<int, 4> at = known;
  for (int e = 1; e <= 3; ++e)
    if (at[e] >= 0 && !book_.offered_over(static_cast<size_t>(at[e]), s, st.view)) at[e] = -1;
  return at;
}

std::array<std::optional<Taps>, 4> TapSearch::fewest_taps() {
  std::array<std::optional<Taps>, 4> fewest;
  visit([&](size_t i) {
    const auto at = endings_at(i);
    // States come in order of taps, so the first one offering an ending gives its fewest taps, and
    // later ones are ignored.
    for (int e = 1; e <= 3; ++e)
      if (!fewest[e] && at[e] >= 0) {
        fewest[e] = taps_to(i);
        fewest[e]->push_back(at[e]);
      }
    return fewest[1] && fewest[2] && fewest[3];
  });
  return fewest;
}

std::optional<std::pair<State, Taps>> TapSearch::nearest(const std::function<bool(const State&)>& dead, size_t limit) {
  const long i = visit([&](size_t j) { return dead(states_[j]); }, limit);
  if (i < 0) return std::nullopt;
  return std::make_pair(states_[static_cast<size_t>(i)], taps_to(static_cast<size_t>(i)));
}

Exhaustive TapSearch::exhaust() {
  // The successors are kept from the first state on, so the search starts over.
  start(states_[0]);
  keep_edges_ = true;
  Exhaustive out;
  out.fewest = fewest_taps();
  // fewest_taps() may stop early once the three endings are found; this expands the rest.
  visit([](size_t) { return false; });
  // A closing entry, so the last state's range has an end too. With two successors from state 0
  // and one from state 1, edges_from_ is 0, 2, 3.
  edges_from_.push_back(static_cast<std::uint32_t>(edges_.size()));
  const size_t n = states_.size();
  out.states = n;
  // Backward from the states an ending is offered at, along the successors reversed.
  std::vector<std::vector<std::uint32_t>> preds(n);
  for (size_t i = 0; i < n; ++i)
    for (size_t e = edges_from_[i]; e < edges_from_[i + 1]; ++e) preds[edges_[e]].push_back(static_cast<std::uint32_t>(i));
  std::vector<char> finishes(n, 0);
  std::vector<size_t> todo;
  for (size_t i = 0; i < n; ++i) {
    const auto at = endings_at(i);
    if (at[1] >= 0 || at[2] >= 0 || at[3] >= 0) {
      finishes[i] = 1;
      todo.push_back(i);
    }
  }
  while (!todo.empty()) {
    const size_t i = todo.back();
    todo.pop_back();
    for (std::uint32_t p : preds[i])
      if (!finishes[p]) {
        // Marking before pushing queues each state at most once, so loops among the states cannot
        // keep this running.
        finishes[p] = 1;
        todo.push_back(p);
      }
  }
  std::unordered_set<Bits, FlagsHash> flag_sets;
  std::set<std::pair<int, int>> positions;
  for (size_t i = 0; i < n; ++i) {
    flag_sets.insert(without_selection(states_[i].flags));
    positions.emplace(states_[i].view, states_[i].page);
    if (finishes[i]) continue;
    // Index order is order of taps, so the first unfinishable state met is a nearest one.
    if (!out.nearest_dead_end) {
      out.nearest_dead_end = states_[i];
      out.dead_end_taps = taps_to(i);
    }
    ++out.dead_ends;
  }
  out.flag_sets = flag_sets.size();
  out.positions = positions.size();
  return out;
}

}  // namespace checker
