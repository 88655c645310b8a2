// The search: forward in rounds of one tap each from a new game, keeping every round's
// new states for the shortest ways; then backward from the endings over the reachable
// states; then every learned branch run again from reachable states it claims.
#include "tools/checker/symbolic_search.h"

#include <bdd.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "tools/checker/rule_model.h"

namespace checker {

namespace {

constexpr int kViews = 211;  // 0 (the strip between views) and 1..210
constexpr int kPages = 42;   // -1 (closed) and 0..40

// Per item: held, selected, used, taken from its place, and the changes its uses make.
using game::Flag;
constexpr size_t f(Flag x) { return static_cast<size_t>(x); }
const std::vector<std::vector<size_t>> kItemFlags = {
    {1, 11, 21, f(Flag::PickedItem1), f(Flag::PickedItem1B), f(Flag::Item1Use1Done), f(Flag::Item1Use2Done),
     f(Flag::Item1Use4Done)},
    {2, 12, 22, f(Flag::PickedItem2), f(Flag::Item2Use1Done)},
    {3, 13, 23, f(Flag::PickedItem3)},
    {4, 14, 24, f(Flag::PickedItem4), f(Flag::Item4Use1Done)},
    {5, 15, 25, f(Flag::PickedItem5), f(Flag::PickedItem5B), f(Flag::Item5Use2Done), f(Flag::Item5InItem10)},
    {10, 20, 30, f(Flag::PickedItem10)},
    {6, 16, 26, f(Flag::PickedItem6), f(Flag::Item6UsedOnItem9)},
    {9, 19, 29, f(Flag::PickedItem9), f(Flag::PickedItem9B), f(Flag::Item9Use1Done), f(Flag::Item9Use2Done)},
    {7, 17, 27, f(Flag::PickedItem7), f(Flag::Item7Use1Done)},
    {8, 18, 28, f(Flag::PickedItem8), f(Flag::Item8Ready), f(Flag::Item8Use1Done)},
};

// The diagram library's table, for the length of one search.
class Table {
 public:
  explicit Table(int vars) {
    bdd_init(1 << 20, 1 << 16);
    bdd_setmaxincrease(1 << 22);
    bdd_setcacheratio(8);
    bdd_gbc_hook(nullptr);  // collections are routine here, not news
    bdd_error_hook([](int e) {
      std::cerr << "completability_check: decision diagram: " << bdd_errstring(e) << "\n";
      std::exit(3);
    });
    bdd_setvarnum(vars);
    if (std::getenv("CHECKER_REORDER")) bdd_autoreorder(BDD_REORDER_SIFT);
  }
  ~Table() { bdd_done(); }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
};

// A learned branch as diagrams.
struct Branch {
  size_t move = 0;
  int ending = 0;   // 1..3: the button ends the game here, under any flags
  Outcome o;        // else what it does
  int target = -1;  // the position afterwards
  bdd guard = bddtrue, written = bddtrue, assign = bddtrue;
};

struct Position {
  bool known = false;
  std::vector<size_t> moves;  // offered here
  std::vector<bdd> covered;   // per offered move: the states its learned branches cover
  std::vector<Branch> branches;
  bdd reached = bddfalse, can_finish = bddfalse;
};

long peak_mb() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss / 1024;
}

class Search {
 public:
  Search(Explorer& ex) : ex_(ex), flags_(ex.progress_flags()), table_(static_cast<int>(flags_.size())) {
    positions_.resize(kViews * kPages);
    into_.resize(kViews * kPages);
    // Variables in the order of the items they belong to: an item's flags depend on one
    // another far more than on other items' flags.
    std::vector<size_t> order;
    auto add = [&](size_t f) {
      if (std::find(flags_.begin(), flags_.end(), f) != flags_.end() &&
          std::find(order.begin(), order.end(), f) == order.end())
        order.push_back(f);
    };
    if (!std::getenv("CHECKER_PLAIN_ORDER"))
      for (const auto& item : kItemFlags)
        for (size_t f : item) add(f);
    for (size_t f : flags_) add(f);
    int k = 0;
    for (size_t f : order) var_of_[f] = k++;
    all_vars_ = bddtrue;
    for (int v = 0; v < static_cast<int>(flags_.size()); ++v) all_vars_ &= bdd_ithvar(v);
  }

  Verdict run();

 private:
  static int slot(int view, int page) { return view * kPages + page + 1; }
  static int view_of(int s) { return s / kPages; }
  static int page_of(int s) { return s % kPages - 1; }
  bool valid(int view, int page) const { return view >= 0 && view < kViews && page >= -1 && page < kPages - 1; }

  bdd literals(const Bits& on, const Bits& off) const {
    bdd c = bddtrue;
    for (size_t f : flags_) {
      if (bit(on, f)) c &= bdd_ithvar(var_of_[f]);
      if (bit(off, f)) c &= bdd_nithvar(var_of_[f]);
    }
    return c;
  }
  bdd minterm(const Bits& flags) const {
    Bits off{};
    for (size_t f : flags_)
      if (!bit(flags, f)) set_bit(off, f);
    return literals(flags, off);
  }
  Bits decode(const bdd& minterm) const {
    Bits b{};
    for (size_t f : flags_)
      if ((minterm & bdd_ithvar(var_of_[f])) != bddfalse) set_bit(b, f);
    return b;
  }
  State state_at(int s, const Bits& flags) const {
    State st;
    st.flags = flags;
    st.view = static_cast<std::int16_t>(view_of(s));
    st.page = static_cast<std::int16_t>(page_of(s));
    return st;
  }
  void learn_at(int s, const bdd& states, Verdict& v);
  std::vector<int> way_to(int s, bdd state, size_t level);

  Explorer& ex_;
  std::vector<size_t> flags_;
  Table table_;
  std::array<int, 128> var_of_{};
  bdd all_vars_;
  std::vector<Position> positions_;
  std::vector<std::vector<std::pair<int, int>>> into_;  // per position: (position, branch) leading into it
  std::vector<std::vector<std::pair<int, bdd>>> rounds_;  // per tap count: the states first reached
  std::string error_;
};

// Learns the branches the offered buttons take from the states `states` at position `s`,
// one run for each branch not known yet.
void Search::learn_at(int s, const bdd& states, Verdict& v) {
  Position& p = positions_[static_cast<size_t>(s)];
  if (!p.known) {
    p.known = true;
    p.moves = ex_.offered_at(view_of(s), page_of(s));
    p.covered.assign(p.moves.size(), bddfalse);
    for (size_t k = 0; k < p.moves.size(); ++k)
      if (int e = ex_.moves()[p.moves[k]].ending) {
        Branch b;
        b.move = p.moves[k];
        b.ending = e;
        p.branches.push_back(b);
        p.covered[k] = bddtrue;
      }
  }
  for (size_t k = 0; k < p.moves.size(); ++k) {
    const size_t mi = p.moves[k];
    for (bdd todo = states & !p.covered[k]; todo != bddfalse;) {
      State from = state_at(s, decode(bdd_satoneset(todo, all_vars_, bddfalse)));
      Branch b;
      b.move = mi;
      b.o = learn(ex_, mi, from);
      ++v.runs;
      b.guard = literals(b.o.on, b.o.off);
      b.assign = literals(b.o.set, b.o.clear);
      for (size_t f : flags_)
        if (bit(b.o.set, f) || bit(b.o.clear, f)) b.written &= bdd_ithvar(var_of_[f]);
      p.covered[k] |= b.guard;
      todo &= !b.guard;
      if (!valid(b.o.view, b.o.page)) {
        if (error_.empty())
          error_ = "button " + ex_.moves()[mi].button + " leads to view " + std::to_string(b.o.view) + " page " +
                   std::to_string(b.o.page) + ", outside the room";
        continue;
      }
      b.target = slot(b.o.view, b.o.page);
      into_[static_cast<size_t>(b.target)].emplace_back(s, static_cast<int>(p.branches.size()));
      p.branches.push_back(std::move(b));
      ++v.outcomes;
    }
  }
}

// The taps that reach `state` (a single state at position `s`, held in round `level`):
// back through the rounds, each time a branch from the round before into it. A round
// holds some older states too; the first round that holds a state is where it was new.
std::vector<int> Search::way_to(int s, bdd state, size_t level) {
  std::vector<int> taps;
  auto first_round = [&](int at, const bdd& one, size_t upto) {
    for (size_t l = 0; l < upto; ++l)
      for (const auto& [where, states] : rounds_[l])
        if (where == at && (states & one) != bddfalse) return l;
    return upto;
  };
  while ((level = first_round(s, state, level)) > 0) {
    bool found = false;
    for (const auto& [from, bi] : into_[static_cast<size_t>(s)]) {
      const Branch& b = positions_[static_cast<size_t>(from)].branches[static_cast<size_t>(bi)];
      if ((state & b.assign) == bddfalse) continue;
      bdd before = bdd_restrict(state, b.assign) & b.guard;
      for (const auto& [at, states] : rounds_[level - 1]) {
        if (at != from) continue;
        bdd pre = before & states;
        if (pre == bddfalse) continue;
        state = bdd_fullsatone(pre);
        s = from;
        taps.push_back(static_cast<int>(b.move));
        found = true;
        break;
      }
      if (found) break;
    }
    if (!found) break;  // cannot happen: every state of a round came from the round before
    --level;
  }
  std::reverse(taps.begin(), taps.end());
  return taps;
}

Verdict Search::run() {
  auto started = std::chrono::steady_clock::now();
  Verdict v;
  const State home = ex_.new_game();
  if (!valid(home.view, home.page)) {
    v.problems.push_back("a new game starts outside the room's views");
    return v;
  }

  const bool trace = std::getenv("CHECKER_TRACE") != nullptr;
  // Forward, one tap a round.
  const int start = slot(home.view, home.page);
  positions_[static_cast<size_t>(start)].reached = minterm(home.flags);
  std::vector<std::pair<int, bdd>> round{{start, positions_[static_cast<size_t>(start)].reached}};
  std::array<std::optional<std::tuple<size_t, int, int>>, 4> first_end;  // (round, position, branch)
  std::vector<bdd> next(positions_.size(), bddfalse);
  std::vector<int> touched;
  while (!round.empty()) {
    const size_t level = rounds_.size();
    if (trace)
      std::cerr << "round " << level << ": " << round.size() << " positions, " << v.runs << " runs, "
                << bdd_getnodenum() << " nodes, "
                << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s\n";
    rounds_.push_back(round);
    touched.clear();
    for (const auto& [s, states] : round) {
      learn_at(s, states, v);
      const auto& branches = positions_[static_cast<size_t>(s)].branches;
      for (size_t bi = 0; bi < branches.size(); ++bi) {
        const Branch& b = branches[bi];
        if (b.ending) {
          if (!first_end[b.ending]) first_end[b.ending] = std::make_tuple(level, s, static_cast<int>(bi));
          continue;
        }
        bdd after = bdd_appex(states, b.guard, bddop_and, b.written) & b.assign;
        if (after == bddfalse) continue;
        if (next[static_cast<size_t>(b.target)] == bddfalse) touched.push_back(b.target);
        next[static_cast<size_t>(b.target)] |= after;
      }
    }
    round.clear();
    for (int t : touched) {
      Position& p = positions_[static_cast<size_t>(t)];
      bdd fresh = next[static_cast<size_t>(t)] & !p.reached;
      next[static_cast<size_t>(t)] = bddfalse;
      if (fresh == bddfalse) continue;
      // The round carries the new states, and whichever older ones make its diagram
      // smallest: taking those again changes nothing.
      bdd carried = bdd_simplify(fresh, !p.reached);
      p.reached |= fresh;
      round.emplace_back(t, carried);
    }
  }
  v.levels = rounds_.size() - 1;
  if (!error_.empty()) v.problems.push_back(error_);

  for (int e = 1; e <= 3; ++e) {
    if (!first_end[e]) continue;
    auto [level, s, bi] = *first_end[e];
    const Branch& b = positions_[static_cast<size_t>(s)].branches[static_cast<size_t>(bi)];
    bdd from;
    for (const auto& [at, states] : rounds_[level])
      if (at == s) from = bdd_fullsatone(states & b.guard);
    auto taps = way_to(s, from, level);
    taps.push_back(static_cast<int>(b.move));
    v.shortest[e] = taps;
  }

  // Backward from the endings, over reachable states only.
  std::vector<bdd> delta(positions_.size(), bddfalse);
  std::vector<int> todo;
  for (size_t s = 0; s < positions_.size(); ++s) {
    Position& p = positions_[s];
    if (p.reached == bddfalse) continue;
    for (const Branch& b : p.branches)
      if (b.ending) p.can_finish |= p.reached;
    if (p.can_finish != bddfalse) {
      delta[s] = p.can_finish;
      todo.push_back(static_cast<int>(s));
    }
  }
  while (!todo.empty()) {
    int q = todo.back();
    todo.pop_back();
    bdd d = delta[static_cast<size_t>(q)];
    delta[static_cast<size_t>(q)] = bddfalse;
    if (d == bddfalse) continue;
    for (const auto& [from, bi] : into_[static_cast<size_t>(q)]) {
      Position& p = positions_[static_cast<size_t>(from)];
      const Branch& b = p.branches[static_cast<size_t>(bi)];
      bdd gained = bdd_restrict(d, b.assign) & b.guard & p.reached & !p.can_finish;
      if (gained == bddfalse) continue;
      p.can_finish |= gained;
      if (delta[static_cast<size_t>(from)] == bddfalse) todo.push_back(from);
      delta[static_cast<size_t>(from)] |= gained;
    }
  }

  // Figures, dead ends, and what each button ever did.
  std::vector<char> offered(ex_.moves().size(), 0), effective(ex_.moves().size(), 0);
  bdd flag_sets = bddfalse;
  bdd selection = bddtrue;
  int selection_vars = 0;
  for (size_t f = 11; f <= 20; ++f)
    if (std::find(flags_.begin(), flags_.end(), f) != flags_.end()) {
      selection &= bdd_ithvar(var_of_[f]);
      ++selection_vars;
    }
  for (size_t s = 0; s < positions_.size(); ++s) {
    Position& p = positions_[s];
    if (p.reached == bddfalse) continue;
    ++v.positions;
    v.states += bdd_satcount(p.reached);
    flag_sets |= bdd_exist(p.reached, selection);
    bdd dead = p.reached & !p.can_finish;
    v.dead_ends += bdd_satcount(dead);
    for (const Branch& b : p.branches) {
      offered[b.move] = 1;
      bdd changes = b.ending || b.target != static_cast<int>(s) ? bddtrue : !b.assign;
      if ((p.reached & b.guard & changes) != bddfalse) effective[b.move] = 1;
    }
  }
  v.flag_sets = bdd_satcount(flag_sets) / static_cast<double>(1ULL << selection_vars);
  // The nearest dead end: the first round that holds one.
  for (size_t level = 0; level < rounds_.size() && v.dead_ends > 0 && !v.dead_end; ++level)
    for (const auto& [s, states] : rounds_[level]) {
      bdd dead = states & !positions_[static_cast<size_t>(s)].can_finish;
      if (dead == bddfalse) continue;
      bdd one = bdd_fullsatone(dead);
      v.dead_end = state_at(s, decode(one));
      v.dead_end_path = way_to(s, one, level);
      break;
    }
  auto use = operation_use(ex_.moves(), offered, effective);
  v.never_offered = std::move(use.never_offered);
  v.never_effective = std::move(use.never_effective);
  v.scheduled = std::move(use.scheduled);

  // Every learned branch run again from reachable states it claims: the state with the
  // fewest flags set and the one with the most.
  for (size_t s = 0; s < positions_.size(); ++s) {
    Position& p = positions_[s];
    if (p.reached == bddfalse) continue;
    for (const Branch& b : p.branches) {
      if (b.ending) continue;
      bdd claimed = p.reached & b.guard;
      if (claimed == bddfalse) continue;
      for (bdd pick : {bdd_satoneset(claimed, all_vars_, bddfalse), bdd_satoneset(claimed, all_vars_, bddtrue)}) {
        State from = state_at(static_cast<int>(s), decode(pick));
        State got = ex_.step(from, b.move);
        State want = from;
        for (size_t w = 0; w < 2; ++w) want.flags[w] = (from.flags[w] & ~b.o.clear[w]) | b.o.set[w];
        want.view = static_cast<std::int16_t>(b.o.view);
        want.page = static_cast<std::int16_t>(b.o.page);
        ++v.checked;
        if (got == want) continue;
        if (++v.different <= 5)
          v.problems.push_back("button " + ex_.moves()[b.move].button + " from " + describe(from) + " gave " +
                               describe(got) + ", learned " + describe(want));
      }
    }
  }

  v.bdd_nodes = bdd_getnodenum();
  v.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  v.peak_mb = peak_mb();
  return v;
}

}  // namespace

bool Verdict::ok() const {
  for (int e = 1; e <= 3; ++e)
    if (!shortest[e]) return false;
  return dead_ends == 0 && different == 0 && problems.empty();
}

Verdict search(Explorer& explorer) {
  Verdict v;
  {
    Search s(explorer);
    v = s.run();
  }
  return v;
}

void print(const Verdict& r, const Explorer& ex, std::ostream& out) {
  auto taps = [&](const std::vector<int>& way) {
    std::string s;
    for (int mi : way) s += " " + ex.moves()[static_cast<size_t>(mi)].ops;
    return s;
  };
  out.setf(std::ios::fixed);
  out.precision(0);
  out << "completability: " << ex.moves().size() << " buttons; " << r.states << " reachable states (" << r.flag_sets
      << " sets of progress flags, " << r.positions << " views and pages); " << r.outcomes
      << " branches of buttons learned in " << r.runs << " runs; farthest state " << r.levels << " taps from a new game\n";
  out.precision(2);
  out << "time " << r.seconds << " s, peak memory " << r.peak_mb << " MB, " << r.bdd_nodes << " diagram nodes\n";
  out.precision(0);
  for (int e = 1; e <= 3; ++e) {
    if (!r.shortest[e]) {
      out << "ending " << e << ": NOT REACHABLE from a new game\n";
      continue;
    }
    out << "ending " << e << ": reachable, fewest taps " << r.shortest[e]->size() << ":" << taps(*r.shortest[e]) << "\n";
  }
  out << "dead ends (states from which no ending can be reached): " << r.dead_ends << "\n";
  if (r.dead_end) out << "  nearest: " << describe(*r.dead_end) << "\n    reached by:" << taps(r.dead_end_path) << "\n";
  out << "learned branches run again from reachable states: " << r.checked << ", different: " << r.different << "\n";
  for (const auto& m : r.problems) out << "  " << m << "\n";
  out << "operations never offered by a reachable button: " << r.never_offered.size();
  for (const auto& op : r.never_offered) out << " " << op;
  out << "\noperations offered but never changing the state: " << r.never_effective.size();
  for (const auto& op : r.never_effective) out << " " << op;
  out << "\noperations run by other operations' timers: " << r.scheduled.size();
  for (const auto& op : r.scheduled) out << " " << op;
  out << "\n" << (r.ok() ? "completable: yes" : "completable: NO") << "\n";
}

}  // namespace checker
