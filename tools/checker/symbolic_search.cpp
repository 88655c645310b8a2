// The search by taps. For each view, and for each close-up page, one decision diagram
// holds the sets of progress flags reachable there; a page's diagram also holds the view
// under the close-up, as eight more variables below the flags. A close-up's buttons do the
// same over every view, so the page is explored once for all of them. Forward in rounds
// of one tap each from a new game until every ending is offered (the fewest taps to
// each); then every state by the flag-set search, which also finds the nearest dead
// end. Or, when asked, by more rounds only, then backward from the endings over the
// diagrams, and the nearest dead end by more rounds still.
#include "tools/checker/symbolic_search.h"

#include <bdd.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "tools/checker/flag_set_search.h"
#include "tools/checker/rule_book.h"

namespace checker {

namespace {

using game::Flag;
constexpr size_t f(Flag x) { return static_cast<size_t>(x); }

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

// A learned branch as diagrams: the flags it is taken on, the flags it writes, and
// their values afterwards.
struct RuleBdds {
  bdd guard, written, assign;
};

struct Position {
  std::vector<bdd> covered;  // per offered button not learned generally: the flags its branches cover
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

constexpr int kViewBits = 8;  // the view under a close-up, in a page's diagram

class Search {
 public:
  explicit Search(Explorer& ex)
      : ex_(ex), book_(ex), flags_(ex.progress_flags()), table_(static_cast<int>(flags_.size()) + kViewBits) {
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
  // The view a satisfying assignment of the view variables names.
  int view_in(const bdd& one) const {
    int view = 0;
    for (int i = 0; i < kViewBits; ++i)
      if ((one & bdd_ithvar(view_var(i))) != bddfalse) view |= 1 << i;
    return view;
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
    if (is_page(s)) st.view = static_cast<std::int16_t>(view_in(one));
    return st;
  }
  Position& at(int s) { return positions_[static_cast<size_t>(s)]; }
  // The diagrams of every branch the book holds.
  void sync();
  // What the branches of the k-th button at slot s cover.
  bdd& covered(int s, size_t k) {
    const size_t mi = book_.moves_at(s)[k];
    if (book_.general(mi)) return general_covered_[mi];
    auto& c = at(s).covered;
    if (c.size() <= k) c.resize(book_.moves_at(s).size(), bddfalse);
    return c[k];
  }
  // The branches that may be taken at slot s.
  template <class F>
  void each_rule(int s, F&& fn) {
    sync();
    for (size_t k = 0; k < book_.moves_at(s).size(); ++k)
      for (size_t ri : book_.rules_at(s, k))
        if (book_.rule(ri).inside) fn(ri);
  }
  // Where branch ri takes `states` of slot s: (slot, states there).
  std::vector<std::pair<int, bdd>> apply(size_t ri, int s, const bdd& states) const;
  // The states of slot s that branch ri takes into `states` of slot t.
  bdd before(size_t ri, int s, int t, const bdd& states) const;
  void learn(int s, const bdd& states);
  bool next_round();
  std::vector<int> way_to(State st, size_t level);

  Explorer& ex_;
  RuleBook book_;
  std::vector<size_t> flags_;
  Table table_;
  std::array<int, 128> var_of_{};
  bdd flag_vars_, view_vars_;
  std::vector<Position> positions_ = std::vector<Position>(kSlots);
  std::vector<RuleBdds> bdds_;                   // per branch of the book
  std::vector<bdd> general_covered_;             // per move offered at several slots: what its branches cover
  std::vector<bdd> view_guard_;                  // per move: the views under a close-up it is offered over
  std::vector<std::vector<std::pair<int, bdd>>> rounds_;  // per tap count: (slot, states new then, and some older)
  std::vector<bdd> seen_ = std::vector<bdd>(kSlots, bddfalse);  // per slot: the states of all rounds
};

void Search::sync() {
  while (bdds_.size() < book_.rules()) {
    const Rule& r = book_.rule(bdds_.size());
    RuleBdds b;
    b.guard = literals(r.o.on, r.o.off);
    b.assign = literals(r.o.set, r.o.clear);
    b.written = bddtrue;
    for (size_t fl : flags_)
      if (bit(r.o.set, fl) || bit(r.o.clear, fl)) b.written &= bdd_ithvar(var_of_[fl]);
    (r.slot < 0 ? general_covered_[r.move] : covered(r.slot, r.k)) |= b.guard;
    bdds_.push_back(std::move(b));
  }
}

std::vector<std::pair<int, bdd>> Search::apply(size_t ri, int s, const bdd& states) const {
  const Rule& r = book_.rule(ri);
  const RuleBdds& b = bdds_[ri];
  std::vector<std::pair<int, bdd>> out;
  bdd taken = states & b.guard;
  if (is_page(s)) taken &= view_guard_[r.move];
  if (taken == bddfalse) return out;
  bdd after = b.written == bddtrue ? taken : bdd_exist(taken, b.written) & b.assign;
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
      out.emplace_back(view_in(one), bdd_restrict(after, one));
      views &= !one;
    }
  }
  return out;
}

bdd Search::before(size_t ri, int s, int t, const bdd& states) const {
  const Rule& r = book_.rule(ri);
  const RuleBdds& b = bdds_[ri];
  bdd d = states;
  // The view the rule leaves under a close-up it shows is fixed by where it came from.
  if (is_page(t) && (!is_page(s) || !r.keep_view)) d = bdd_restrict(d, view_cube(r.keep_view ? s : r.o.view));
  bdd pre = (b.written == bddtrue ? d : bdd_restrict(d, b.assign)) & b.guard;
  if (is_page(s)) {
    pre &= view_guard_[r.move];
    if (r.keep_view && !is_page(t)) pre &= view_cube(t);
  }
  return pre;
}

// Runs each offered button once for every branch it takes from `states` at `s` that is
// not known yet.
void Search::learn(int s, const bdd& states) {
  sync();
  const auto& ms = book_.moves_at(s);
  for (size_t k = 0; k < ms.size(); ++k) {
    if (ex_.moves()[ms[k]].ending) continue;
    bdd todo = states & !covered(s, k);
    if (is_page(s)) todo &= view_guard_[ms[k]];
    while (todo != bddfalse) {
      book_.learn(s, k, pick(s, todo));
      sync();
      todo &= !bdds_.back().guard;
    }
  }
}

// One more round of taps from the last: false when it holds nothing new.
bool Search::next_round() {
  std::vector<bdd> next(positions_.size(), bddfalse);
  std::vector<int> touched;
  for (const auto& [s, states] : rounds_.back()) {
    learn(s, states);
    each_rule(s, [&](size_t ri) {
      for (auto& [t, after] : apply(ri, s, states)) {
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
        const Rule& r = book_.rule(ri);
        bdd pre = before(ri, from, s, cube(st)) & states;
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
  general_covered_.assign(moves.size(), bddfalse);
  view_guard_.assign(moves.size(), bddfalse);
  for (size_t mi = 0; mi < moves.size(); ++mi)
    for (int view = 0; view < kViews; ++view)
      if (book_.views_under(mi).test(static_cast<size_t>(view))) view_guard_[mi] |= view_cube(view);
  auto ending_move = [&](int s, int e) { return book_.ending_move(s, e); };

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
  while (!endings_seen() && rounds_.size() <= scope.max_rounds && next_round())
    if (trace)
      std::cerr << "round " << rounds_.size() - 1 << ": " << book_.runs() << " runs, " << seconds(started) << " s\n";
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

  std::vector<char> offered(moves.size(), 0), effective(moves.size(), 0);
  const bool every_state = !scope.endings_only && scope.max_rounds == static_cast<size_t>(-1);
  if (every_state) {
    // Then every state, one set of flags at a time, and which of them can still finish.
    Reach reach = explore_flag_sets(book_, home, scope.dead_end_states);
    if (trace)
      std::cerr << "flag sets: " << reach.nodes << ", forward " << reach.forward_seconds << " s, backward "
                << reach.backward_seconds << " s\n";
    v.complete = true;
    static_cast<Figures&>(v) = reach;
    v.flag_sets_selected = reach.nodes;
    offered = reach.offered;
    effective = reach.effective;
  } else if (!scope.endings_only) {
    // Round by round, up to the rounds asked for.
    v.complete = true;
    while (v.complete && (v.complete = rounds_.size() <= scope.max_rounds) && next_round())
      if (trace)
        std::cerr << "round " << rounds_.size() - 1 << ": " << book_.runs() << " runs, " << seconds(started) << " s\n";
  }
  v.rounds = rounds_.size() - 1;
  if (!book_.error().empty()) v.problems.push_back(book_.error());
  if (trace) std::cerr << "forward done: " << seconds(started) << " s\n";

  if (!every_state) {
    // Backward from the endings over the reachable states (when they are all known).
    std::vector<std::vector<std::pair<int, size_t>>> into(positions_.size());  // (slot, rule)
    for (size_t s = 0; s < positions_.size() && v.complete; ++s) {
      if (positions_[s].reached == bddfalse) continue;
      each_rule(static_cast<int>(s), [&](size_t ri) {
        for (auto& [t, after] : apply(ri, static_cast<int>(s), positions_[s].reached))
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
        bdd gained = before(ri, from, q, d) & p.reached & !p.can_finish;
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
    for (size_t s = 0; s < positions_.size(); ++s) {
      Position& p = positions_[s];
      if (p.reached == bddfalse) continue;
      const int si = static_cast<int>(s);
      v.positions +=
          is_page(si) ? static_cast<size_t>(bdd_satcountset(bdd_exist(p.reached, flag_vars_), view_vars_)) : 1;
      v.states += bdd_satcountset(p.reached, vars_at(si));
      flag_sets |= bdd_exist(p.reached, selection & view_vars_);
      v.dead_ends += bdd_satcountset(p.reached & !p.can_finish, vars_at(si));
      for (size_t mi : book_.moves_at(si))
        if (!is_page(si) || (p.reached & view_guard_[mi]) != bddfalse) {
          offered[mi] = 1;
          if (moves[mi].ending) effective[mi] = 1;
        }
    }
    v.flag_sets = bdd_satcountset(flag_sets, flag_vars_) / static_cast<double>(1ULL << selection_vars);
    if (!v.complete) v.dead_ends = 0;  // not known: later states may still finish

    // Every learned branch run again from reachable states it claims at each slot: the
    // state with the fewest flags set and the one with the most.
    for (size_t s = 0; s < positions_.size(); ++s) {
      Position& p = positions_[s];
      if (p.reached == bddfalse) continue;
      const int si = static_cast<int>(s);
      each_rule(si, [&](size_t ri) {
        const Rule& r = book_.rule(ri);
        bdd claimed = p.reached & bdds_[ri].guard & (is_page(si) ? view_guard_[r.move] : bddtrue);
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
  }

  // The nearest dead end: more rounds until one holds a dead state.
  for (size_t level = 0; !every_state && v.dead_ends > 0 && (level < rounds_.size() || next_round()); ++level) {
    for (const auto& [s, states] : rounds_[level])
      if (bdd dead = states & !at(s).can_finish; dead != bddfalse) {
        v.dead_end = pick(s, dead);
        v.dead_end_path = way_to(*v.dead_end, level);
        v.dead_end_nearest = true;
        break;
      }
    if (v.dead_end) break;
  }
  auto use = operation_use(moves, offered, effective);
  v.never_offered = std::move(use.never_offered);
  v.never_effective = std::move(use.never_effective);
  v.scheduled = std::move(use.scheduled);

  v.outcomes = book_.rules();
  v.runs = book_.runs();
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
      << " branches of buttons learned in " << r.runs << " runs; ";
  if (r.flag_sets_selected > 0)
    out << "endings searched to " << r.rounds << " taps, then every state by its " << r.flag_sets_selected
        << " sets of flags with the selection\n";
  else
    out << (r.complete ? "farthest state " : "searched to ") << r.rounds << " taps from a new game\n";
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
  if (r.dead_end && r.dead_end_nearest)
    out << "  nearest: " << describe(*r.dead_end) << "\n    reached by:" << taps(r.dead_end_path) << "\n";
  else if (r.dead_end)
    out << "  one with the fewest flags: " << describe(*r.dead_end)
        << "\n    (the nearest lies past the states a search tap by tap holds)\n";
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
