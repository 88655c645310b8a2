// The search. For each view, and for each close-up page, one decision diagram holds the
// sets of progress flags reachable there; a page's diagram also holds the view under the
// close-up, as eight more variables below the flags. A close-up's buttons do the same
// over every view, so the page is explored once for all of them. Forward in rounds of one tap
// each from a new game until every ending is offered (the fewest taps to each), then on
// to every reachable state position by position; then backward from the endings over
// the reachable states; then every learned branch run again from reachable states.
#include "tools/checker/symbolic_search.h"

#include <bdd.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "tools/checker/rule_model.h"

namespace checker {

namespace {

using game::Flag;
constexpr size_t f(Flag x) { return static_cast<size_t>(x); }

constexpr int kViews = 211;  // 0 (the strip between views) and 1..210
constexpr int kPages = 42;   // -1 (closed) and 0..40

// Per item: held, selected, used, taken from its place, and the changes its uses make.
// An item's flags depend on one another far more than on other items' flags, so they
// sit side by side in the diagrams' order.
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
    bdd_init(1 << 21, 1 << 19);
    bdd_setmaxincrease(1 << 22);
    bdd_setcacheratio(4);
    bdd_gbc_hook(nullptr);  // collections are routine here, not news
    bdd_error_hook([](int e) {
      std::cerr << "completability_check: decision diagram: " << bdd_errstring(e) << "\n";
      std::exit(3);
    });
    bdd_setvarnum(vars);
  }
  ~Table() { bdd_done(); }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
};

// A learned branch.
struct Rule {
  size_t move = 0;
  Outcome o;
  bool keep_view = false, keep_page = false;  // else it shows o.view / o.page
  bdd guard, written, assign;
  State after(const State& from) const {
    State s = from;
    for (size_t w = 0; w < 2; ++w) s.flags[w] = (from.flags[w] & ~o.clear[w]) | o.set[w];
    if (!keep_view) s.view = static_cast<std::int16_t>(o.view);
    if (!keep_page) s.page = static_cast<std::int16_t>(o.page);
    return s;
  }
};

struct Position {
  bool known = false;
  std::vector<size_t> moves;                // offered here
  std::vector<std::vector<size_t>> rules;   // per offered move not learned generally: its rules
  std::vector<bdd> covered;                 // and the flags those cover
  bdd reached = bddfalse, can_finish = bddfalse;
};

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long peak_mb() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss / 1024;
}

// A slot: a view with no close-up (0..210), or a close-up page over any view (211 + page).
constexpr int kSlots = kViews + kPages - 1;
constexpr int kViewBits = 8;
int slot(int view, int page) { return page < 0 ? view : kViews + page; }
bool is_page(int s) { return s >= kViews; }
int page_of(int s) { return is_page(s) ? s - kViews : -1; }
bool valid(int view, int page) { return view >= 0 && view < kViews && page >= -1 && page < kPages - 1; }

class Search {
 public:
  explicit Search(Explorer& ex)
      : ex_(ex), flags_(ex.progress_flags()), table_(static_cast<int>(flags_.size()) + kViewBits) {
    std::vector<size_t> order;
    auto add = [&](size_t fl) {
      if (std::find(flags_.begin(), flags_.end(), fl) != flags_.end() &&
          std::find(order.begin(), order.end(), fl) == order.end())
        order.push_back(fl);
    };
    for (const auto& item : kItemFlags)
      for (size_t fl : item) add(fl);
    for (size_t fl : flags_) add(fl);
    int k = 0;
    for (size_t fl : order) var_of_[fl] = k++;
    flag_vars_ = view_vars_ = bddtrue;
    for (size_t fl : flags_) flag_vars_ &= bdd_ithvar(var_of_[fl]);
    for (int i = 0; i < kViewBits; ++i) view_vars_ &= bdd_ithvar(view_var(i));
  }

  Verdict run(Scope scope);

 private:
  int view_var(int i) const { return static_cast<int>(flags_.size()) + i; }
  bdd literals(const Bits& on, const Bits& off) const {
    bdd c = bddtrue;
    for (size_t fl : flags_) {
      if (bit(on, fl)) c &= bdd_ithvar(var_of_[fl]);
      if (bit(off, fl)) c &= bdd_nithvar(var_of_[fl]);
    }
    return c;
  }
  bdd cube(const Bits& flags) const {
    Bits off{};
    for (size_t fl : flags_)
      if (!bit(flags, fl)) set_bit(off, fl);
    return literals(flags, off);
  }
  bdd view_cube(int view) const {
    bdd c = bddtrue;
    for (int i = 0; i < kViewBits; ++i) c &= (view >> i) & 1 ? bdd_ithvar(view_var(i)) : bdd_nithvar(view_var(i));
    return c;
  }
  // A state at slot s as a cube: its flags, and under a close-up its view.
  bdd cube(const State& st) const { return cube(st.flags) & (st.page >= 0 ? view_cube(st.view) : bddtrue); }
  bdd vars_at(int s) const { return is_page(s) ? flag_vars_ & view_vars_ : flag_vars_; }
  // One state of `set` at slot s (where it leaves a choice, the flag clear, or set with `most`).
  State pick(int s, const bdd& set, bool most = false) const {
    bdd one = bdd_satoneset(set, vars_at(s), most ? bddtrue : bddfalse);
    State st;
    for (size_t fl : flags_)
      if ((one & bdd_ithvar(var_of_[fl])) != bddfalse) set_bit(st.flags, fl);
    st.view = static_cast<std::int16_t>(s);
    st.page = static_cast<std::int16_t>(page_of(s));
    if (is_page(s)) {
      int view = 0;
      for (int i = 0; i < kViewBits; ++i)
        if ((one & bdd_ithvar(view_var(i))) != bddfalse) view |= 1 << i;
      st.view = static_cast<std::int16_t>(view);
    }
    return st;
  }
  Position& at(int s) { return positions_[static_cast<size_t>(s)]; }
  // The rules that may be taken at slot s.
  template <class F>
  void each_rule(int s, F&& fn) {
    Position& p = at(s);
    for (size_t k = 0; k < p.moves.size(); ++k)
      for (size_t ri : general_[p.moves[k]].empty() ? p.rules[k] : general_[p.moves[k]]) fn(ri);
  }
  // Where rule r takes `states` of slot s: (slot, states there).
  std::vector<std::pair<int, bdd>> apply(const Rule& r, int s, const bdd& states) const;
  // The states of slot s that rule r takes into `states` of slot t.
  bdd before(const Rule& r, int s, int t, const bdd& states) const;
  void know(int s);
  void learn(int s, const bdd& states, Verdict& v);
  bool next_round(Verdict& v);
  std::vector<int> way_to(State st, size_t level);

  Explorer& ex_;
  std::vector<size_t> flags_;
  Table table_;
  std::array<int, 128> var_of_{};
  bdd flag_vars_, view_vars_;
  std::vector<Position> positions_ = std::vector<Position>(kSlots);
  std::vector<Rule> rules_;
  std::vector<std::vector<size_t>> general_;     // per move offered at several slots: its rules
  std::vector<bdd> general_covered_;             // and the flags they cover
  std::vector<std::vector<int>> offered_slots_;  // per move: the slots it is offered at
  std::vector<bdd> view_guard_;                  // per move: the views under a close-up it is offered over
  std::vector<std::vector<std::pair<int, bdd>>> rounds_;  // per tap count: (slot, states new then, and some older)
  std::vector<bdd> seen_ = std::vector<bdd>(kSlots, bddfalse);  // per slot: the states of all rounds
  std::string error_;
};

std::vector<std::pair<int, bdd>> Search::apply(const Rule& r, int s, const bdd& states) const {
  std::vector<std::pair<int, bdd>> out;
  bdd taken = states & r.guard;
  if (is_page(s)) taken &= view_guard_[r.move];
  if (taken == bddfalse) return out;
  bdd after = r.written == bddtrue ? taken : bdd_exist(taken, r.written) & r.assign;
  if (!is_page(s)) {
    const int view = r.keep_view ? s : r.o.view;
    const int page = r.keep_page ? -1 : r.o.page;
    out.emplace_back(slot(view, page), page >= 0 ? after & view_cube(view) : after);
    return out;
  }
  const int page = r.keep_page ? page_of(s) : r.o.page;
  if (!r.keep_view) {
    bdd flags = bdd_exist(after, view_vars_);
    out.emplace_back(slot(r.o.view, page), page >= 0 ? flags & view_cube(r.o.view) : flags);
  } else if (page >= 0) {
    out.emplace_back(slot(0, page), after);
  } else {
    // Closed: back to each view underneath.
    for (bdd views = bdd_exist(after, flag_vars_); views != bddfalse;) {
      bdd one = bdd_satoneset(views, view_vars_, bddfalse);
      int view = 0;
      for (int i = 0; i < kViewBits; ++i)
        if ((one & bdd_ithvar(view_var(i))) != bddfalse) view |= 1 << i;
      out.emplace_back(view, bdd_restrict(after, one));
      views &= !one;
    }
  }
  return out;
}

bdd Search::before(const Rule& r, int s, int t, const bdd& states) const {
  bdd d = states;
  // The view the rule leaves under a close-up it shows is fixed by where it came from.
  if (is_page(t) && (!is_page(s) || !r.keep_view)) d = bdd_restrict(d, view_cube(r.keep_view ? s : r.o.view));
  bdd pre = (r.written == bddtrue ? d : bdd_restrict(d, r.assign)) & r.guard;
  if (is_page(s)) {
    pre &= view_guard_[r.move];
    if (r.keep_view && !is_page(t)) pre &= view_cube(t);
  }
  return pre;
}

void Search::know(int s) {
  Position& p = at(s);
  if (p.known) return;
  p.known = true;
  if (!is_page(s)) {
    p.moves = ex_.offered_at(s, -1);
  } else {
    // Every button the page offers over any view.
    for (int view = 0; view < kViews; ++view)
      for (size_t mi : ex_.offered_at(view, page_of(s)))
        if (std::find(p.moves.begin(), p.moves.end(), mi) == p.moves.end()) p.moves.push_back(mi);
    std::sort(p.moves.begin(), p.moves.end());
  }
  p.rules.resize(p.moves.size());
  p.covered.assign(p.moves.size(), bddfalse);
}

// Runs each offered button once for every branch it takes from `states` at `s` that is
// not known yet. A button offered at more than one slot (the item bar) is taken to do
// the same at all of them, and a close-up's buttons the same over every view: keeping
// the view and the page or showing the ones they showed. The runs at the end confirm it
// at every slot reached.
void Search::learn(int s, const bdd& states, Verdict& v) {
  know(s);
  Position& p = at(s);
  const auto& moves = ex_.moves();
  for (size_t k = 0; k < p.moves.size(); ++k) {
    const size_t mi = p.moves[k];
    if (moves[mi].ending) continue;
    const bool general = offered_slots_[mi].size() > 1;
    bdd& covered = general ? general_covered_[mi] : p.covered[k];
    bdd todo = states & !covered;
    if (is_page(s)) todo &= view_guard_[mi];
    while (todo != bddfalse) {
      State from = pick(s, todo);
      Rule r;
      r.move = mi;
      r.o = checker::learn(ex_, mi, from);
      ++v.runs;
      r.keep_view = r.o.view == from.view;
      r.keep_page = r.o.page == from.page;
      // Showing the view (or page) it was learned at, or keeping whichever is shown: told
      // apart by a run from another view (page) it is offered over.
      if (r.keep_view && (general || is_page(s))) {
        State there = from;
        there.view = static_cast<std::int16_t>(from.view % (kViews - 1) + 1);
        if (!is_page(s))
          for (int other : offered_slots_[mi])
            if (!is_page(other) && other != from.view) there.view = static_cast<std::int16_t>(other);
        r.keep_view = ex_.step(there, mi).view == there.view;
        ++v.runs;
      }
      if (r.keep_page && general)
        for (int other : offered_slots_[mi]) {
          if (page_of(other) == from.page) continue;
          State there = from;
          there.page = static_cast<std::int16_t>(page_of(other));
          if (!is_page(other)) there.view = static_cast<std::int16_t>(other);
          r.keep_page = ex_.step(there, mi).page == there.page;
          ++v.runs;
          break;
        }
      r.guard = literals(r.o.on, r.o.off);
      r.assign = literals(r.o.set, r.o.clear);
      r.written = bddtrue;
      for (size_t fl : flags_)
        if (bit(r.o.set, fl) || bit(r.o.clear, fl)) r.written &= bdd_ithvar(var_of_[fl]);
      covered |= r.guard;
      todo &= !r.guard;
      if (!valid(r.o.view, r.o.page)) {
        if (error_.empty())
          error_ = "button " + moves[mi].button + " leads to view " + std::to_string(r.o.view) + " page " +
                   std::to_string(r.o.page) + ", outside the room";
        continue;
      }
      (general ? general_[mi] : p.rules[k]).push_back(rules_.size());
      rules_.push_back(std::move(r));
      ++v.outcomes;
    }
  }
}

// One more round of taps from the last: false when it holds nothing new.
bool Search::next_round(Verdict& v) {
  std::vector<bdd> next(positions_.size(), bddfalse);
  std::vector<int> touched;
  for (const auto& [s, states] : rounds_.back()) {
    learn(s, states, v);
    each_rule(s, [&](size_t ri) {
      for (auto& [t, after] : apply(rules_[ri], s, states)) {
        if (next[static_cast<size_t>(t)] == bddfalse) touched.push_back(t);
        next[static_cast<size_t>(t)] |= after;
      }
    });
  }
  std::vector<std::pair<int, bdd>> round;
  for (int t : touched) {
    bdd& seen = seen_[static_cast<size_t>(t)];
    bdd fresh = next[static_cast<size_t>(t)] & !seen;
    if (fresh == bddfalse) continue;
    // The round carries the new states, and whichever older ones make its diagram
    // smallest: taking those again changes nothing.
    round.emplace_back(t, bdd_simplify(fresh, !seen));
    seen |= fresh;
    at(t).reached |= fresh;
  }
  if (round.empty()) return false;
  rounds_.push_back(std::move(round));
  return true;
}

// The taps that reach `st`, a state held in round `level`: back through the rounds,
// each time a state of the round before that leads to it. A round holds some older
// states too; the first round that holds a state is where it was new.
std::vector<int> Search::way_to(State st, size_t level) {
  std::vector<int> taps;
  auto first_round = [&](int where, const bdd& one, size_t upto) {
    for (size_t l = 0; l < upto; ++l)
      for (const auto& [at_, states] : rounds_[l])
        if (at_ == where && (states & one) != bddfalse) return l;
    return upto;
  };
  for (int s = slot(st.view, st.page); (level = first_round(s, cube(st), level)) > 0; s = slot(st.view, st.page)) {
    bool found = false;
    for (const auto& [from, states] : rounds_[level - 1]) {
      each_rule(from, [&](size_t ri) {
        if (found) return;
        const Rule& r = rules_[ri];
        bdd pre = before(r, from, s, cube(st)) & states;
        if (pre == bddfalse) return;
        State prev = pick(from, pre);
        if (!(r.after(prev) == st)) return;
        taps.push_back(static_cast<int>(r.move));
        st = prev;
        found = true;
      });
      if (found) break;
    }
    if (!found) break;  // cannot happen: a round's new states came from the round before
    --level;
  }
  std::reverse(taps.begin(), taps.end());
  return taps;
}

Verdict Search::run(Scope scope) {
  auto started = std::chrono::steady_clock::now();
  const bool trace = std::getenv("CHECKER_TRACE") != nullptr;
  Verdict v;
  const State home = ex_.new_game();
  if (!valid(home.view, home.page)) {
    v.problems.push_back("a new game starts outside the room's views");
    return v;
  }
  const auto& moves = ex_.moves();
  offered_slots_.resize(moves.size());
  general_.resize(moves.size());
  general_covered_.assign(moves.size(), bddfalse);
  view_guard_.assign(moves.size(), bddfalse);
  for (int view = 0; view < kViews; ++view)
    for (int page = -1; page < kPages - 1; ++page)
      for (size_t mi : ex_.offered_at(view, page)) {
        auto& slots = offered_slots_[mi];
        if (std::find(slots.begin(), slots.end(), slot(view, page)) == slots.end()) slots.push_back(slot(view, page));
        if (page >= 0) view_guard_[mi] |= view_cube(view);
      }
  auto ending_move = [&](int s, int e) {
    know(s);
    for (size_t mi : at(s).moves)
      if (moves[mi].ending == e) return static_cast<int>(mi);
    return -1;
  };

  // Forward, one tap a round, until every ending is offered: the fewest taps to each.
  const int start = slot(home.view, home.page);
  at(start).reached = seen_[static_cast<size_t>(start)] = cube(home);
  rounds_.push_back({{start, at(start).reached}});
  std::array<std::optional<std::pair<size_t, int>>, 4> first_end;  // per ending: (round, slot)
  auto endings_seen = [&] {
    for (const auto& [s, states] : rounds_.back())
      for (int e = 1; e <= 3; ++e)
        if (!first_end[e] && ending_move(s, e) >= 0 &&
            (!is_page(s) || (states & view_guard_[static_cast<size_t>(ending_move(s, e))]) != bddfalse))
          first_end[e] = std::make_pair(rounds_.size() - 1, s);
    return first_end[1] && first_end[2] && first_end[3];
  };
  while (!endings_seen() && rounds_.size() <= scope.max_rounds && next_round(v))
    if (trace) std::cerr << "round " << rounds_.size() - 1 << ": " << v.runs << " runs, " << seconds(started) << " s\n";
  for (int e = 1; e <= 3; ++e) {
    if (!first_end[e]) continue;
    auto [level, s] = *first_end[e];
    const int mi = ending_move(s, e);
    bdd states;
    for (const auto& [at_, set] : rounds_[level])
      if (at_ == s) states = is_page(s) ? set & view_guard_[static_cast<size_t>(mi)] : set;
    auto taps = way_to(pick(s, states), level);
    taps.push_back(mi);
    v.shortest[e] = taps;
  }

  // Then every state: sweeps over the slots, each passing on at once what its states
  // not yet passed on reach, until a sweep adds nothing. (Rounds of one tap each would
  // need as many rounds as the farthest state is deep, each dearer than the last.)
  if (!scope.endings_only && scope.max_rounds == static_cast<size_t>(-1)) {
    v.complete = true;
    std::vector<bdd> passed(positions_.size(), bddfalse);
    for (size_t l = 0; l + 1 < rounds_.size(); ++l)
      for (const auto& [s, states] : rounds_[l]) passed[static_cast<size_t>(s)] |= states;
    for (const auto& [s, states] : rounds_.back()) passed[static_cast<size_t>(s)] &= !states;
    for (bool changed = true; changed;) {
      changed = false;
      for (int s = 0; s < kSlots; ++s) {
        Position& p = at(s);
        bdd& done = passed[static_cast<size_t>(s)];
        if (p.reached == done) continue;
        // The states not passed on yet, with whichever others make the diagram smallest.
        bdd states = bdd_simplify(p.reached & !done, !done);
        done = p.reached;
        learn(s, states, v);
        each_rule(s, [&](size_t ri) {
          for (auto& [t, after] : apply(rules_[ri], s, states)) {
            Position& q = at(t);
            bdd fresh = after & !q.reached;
            if (fresh == bddfalse) continue;
            q.reached |= fresh;
            changed = true;
          }
        });
      }
      if (trace) std::cerr << "sweep: " << v.runs << " runs, " << seconds(started) << " s\n";
    }
  } else if (!scope.endings_only) {
    // Round by round, up to the rounds asked for.
    v.complete = true;
    while (v.complete && (v.complete = rounds_.size() <= scope.max_rounds) && next_round(v))
      if (trace) std::cerr << "round " << rounds_.size() - 1 << ": " << v.runs << " runs, " << seconds(started) << " s\n";
  }
  v.rounds = rounds_.size() - 1;
  if (!error_.empty()) v.problems.push_back(error_);
  if (trace) std::cerr << "forward done: " << seconds(started) << " s\n";

  // Backward from the endings over the reachable states (when they are all known).
  std::vector<std::vector<std::pair<int, size_t>>> into(positions_.size());  // (slot, rule)
  for (size_t s = 0; s < positions_.size() && v.complete; ++s) {
    if (positions_[s].reached == bddfalse) continue;
    each_rule(static_cast<int>(s), [&](size_t ri) {
      for (auto& [t, after] : apply(rules_[ri], static_cast<int>(s), positions_[s].reached))
        into[static_cast<size_t>(t)].emplace_back(static_cast<int>(s), ri);
    });
  }
  std::vector<bdd> delta(positions_.size(), bddfalse);
  std::vector<int> todo;
  for (size_t s = 0; s < positions_.size(); ++s) {
    Position& p = positions_[s];
    if (p.reached == bddfalse || !v.complete) continue;
    for (int e = 1; e <= 3; ++e)
      if (int mi = ending_move(static_cast<int>(s), e); mi >= 0)
        p.can_finish |= is_page(static_cast<int>(s)) ? p.reached & view_guard_[static_cast<size_t>(mi)] : p.reached;
    if (p.can_finish == bddfalse) continue;
    delta[s] = p.can_finish;
    todo.push_back(static_cast<int>(s));
  }
  while (!todo.empty()) {
    const int q = todo.back();
    todo.pop_back();
    bdd d = delta[static_cast<size_t>(q)];
    delta[static_cast<size_t>(q)] = bddfalse;
    for (const auto& [from, ri] : into[static_cast<size_t>(q)]) {
      Position& p = at(from);
      bdd gained = before(rules_[ri], from, q, d) & p.reached & !p.can_finish;
      if (gained == bddfalse) continue;
      p.can_finish |= gained;
      if (delta[static_cast<size_t>(from)] == bddfalse) todo.push_back(from);
      delta[static_cast<size_t>(from)] |= gained;
    }
  }
  if (trace) std::cerr << "backward done: " << seconds(started) << " s\n";

  // Figures, dead ends, and what each button ever did.
  bdd selection = bddtrue;
  int selection_vars = 0;
  for (size_t fl = 11; fl <= 20; ++fl)
    if (std::find(flags_.begin(), flags_.end(), fl) != flags_.end()) {
      selection &= bdd_ithvar(var_of_[fl]);
      ++selection_vars;
    }
  bdd flag_sets = bddfalse;
  std::vector<char> offered(moves.size(), 0), effective(moves.size(), 0);
  for (size_t s = 0; s < positions_.size(); ++s) {
    Position& p = positions_[s];
    if (p.reached == bddfalse) continue;
    const int si = static_cast<int>(s);
    v.positions += is_page(si) ? static_cast<size_t>(bdd_satcountset(bdd_exist(p.reached, flag_vars_), view_vars_)) : 1;
    v.states += bdd_satcountset(p.reached, vars_at(si));
    flag_sets |= bdd_exist(p.reached, selection & view_vars_);
    v.dead_ends += bdd_satcountset(p.reached & !p.can_finish, vars_at(si));
    for (size_t mi : p.moves)
      if (!is_page(si) || (p.reached & view_guard_[mi]) != bddfalse) {
        offered[mi] = 1;
        if (moves[mi].ending) effective[mi] = 1;
      }
  }
  v.flag_sets = bdd_satcountset(flag_sets, flag_vars_) / static_cast<double>(1ULL << selection_vars);
  // The nearest dead end: more rounds until one holds a dead state.
  if (!v.complete) v.dead_ends = 0;  // not known: later states may still finish
  for (size_t level = 0; v.dead_ends > 0 && (level < rounds_.size() || next_round(v)); ++level) {
    for (const auto& [s, states] : rounds_[level])
      if (bdd dead = states & !at(s).can_finish; dead != bddfalse) {
        v.dead_end = pick(s, dead);
        v.dead_end_path = way_to(*v.dead_end, level);
        break;
      }
    if (v.dead_end) break;
  }

  // Every learned branch run again from reachable states it claims at each slot: the
  // state with the fewest flags set and the one with the most.
  for (size_t s = 0; s < positions_.size(); ++s) {
    Position& p = positions_[s];
    if (p.reached == bddfalse) continue;
    const int si = static_cast<int>(s);
    each_rule(si, [&](size_t ri) {
      const Rule& r = rules_[ri];
      bdd claimed = p.reached & r.guard & (is_page(si) ? view_guard_[r.move] : bddtrue);
      if (claimed == bddfalse) return;
      for (bool most : {false, true}) {
        State from = pick(si, claimed, most);
        State want = r.after(from);
        if (!(want == from)) effective[r.move] = 1;
        State got = ex_.step(from, r.move);
        ++v.checked;
        if (got == want) continue;
        if (++v.different <= 5)
          v.problems.push_back("button " + moves[r.move].button + " from " + describe(from) + " gave " +
                               describe(got) + ", learned " + describe(want));
      }
    });
  }
  auto use = operation_use(moves, offered, effective);
  v.never_offered = std::move(use.never_offered);
  v.never_effective = std::move(use.never_effective);
  v.scheduled = std::move(use.scheduled);

  v.bdd_nodes = bdd_getnodenum();
  v.seconds = seconds(started);
  v.peak_mb = peak_mb();
  return v;
}

}  // namespace

bool Verdict::endings_ok() const {
  for (int e = 1; e <= 3; ++e)
    if (!shortest[e]) return false;
  return different == 0 && problems.empty();
}

bool Verdict::ok() const { return endings_ok() && complete && dead_ends == 0; }

Verdict search(Explorer& explorer, Scope scope) {
  Search s(explorer);
  return s.run(scope);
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
      << " branches of buttons learned in " << r.runs << " runs; " << (r.complete ? "farthest state " : "searched to ") << r.rounds << " taps from a new game\n";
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
  if (r.complete)
    out << "dead ends (states from which no ending can be reached): " << r.dead_ends << "\n";
  else
    out << "dead ends: NOT CHECKED, the search stopped before every state was found\n";
  if (r.dead_end) out << "  nearest: " << describe(*r.dead_end) << "\n    reached by:" << taps(r.dead_end_path) << "\n";
  out << "learned branches run again from reachable states: " << r.checked << ", different: " << r.different << "\n";
  for (const auto& m : r.problems) out << "  " << m << "\n";
  if (!r.complete) {
    out << (r.endings_ok() ? "endings reachable: yes" : "endings reachable: NO") << "\n";
    return;
  }
  print_operation_use(r.never_offered, r.never_effective, r.scheduled, out);
  out << (r.ok() ? "completable: yes" : "completable: NO") << "\n";
}

}  // namespace checker
