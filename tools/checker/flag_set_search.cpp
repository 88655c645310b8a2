// The search over every state by sets of flags: forward from a new game, backward from the endings.
#include "tools/checker/flag_set_search.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <unordered_map>
#include <unordered_set>

namespace checker {

namespace {

Views one(int view) {
  Views v;
  v.set(static_cast<size_t>(view));
  return v;
}

template <class F>
void each_view(const Views& v, F&& fn) {
  for (size_t i = v._Find_first(); i < v.size(); i = v._Find_next(i)) fn(static_cast<int>(i));
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int popcount(const Bits& b) { return std::popcount(b[0]) + std::popcount(b[1]); }

// The states of one set of flags: views with no close-up, and per page the views under it.
// Going forward `mark` holds what is not yet passed on; going backward, what can still
// finish. A page's sets of views are numbers in ViewSets: far fewer sets of views occur
// than sets of flags with a close-up open, so each is held once.
struct PageSet {
  int page = 0;
  std::uint32_t under = 0, mark = 0;
};

class ViewSets {
 public:
  ViewSets() { id(Views{}); }  // 0: no view
  std::uint32_t id(const Views& v) {
    auto [it, fresh] = ids_.try_emplace(v, static_cast<std::uint32_t>(sets_.size()));
    if (fresh) sets_.push_back(v);
    return it->second;
  }
  const Views& operator[](std::uint32_t i) const { return sets_[i]; }
  size_t size() const { return sets_.size(); }

 private:
  std::deque<Views> sets_;  // where they stay while more are added
  std::unordered_map<Views, std::uint32_t> ids_;
};

struct FlagSet {
  Bits flags{};
  Views views, mark;
  std::vector<PageSet> pages;
  std::vector<std::uint32_t> preds;  // the sets of flags with a branch into this one
  bool queued = false;
  PageSet* page(int p) {
    for (auto& ps : pages)
      if (ps.page == p) return &ps;
    return nullptr;
  }
  bool has_mark() const {
    if (mark.any()) return true;
    for (const auto& ps : pages)
      if (ps.mark != 0) return true;
    return false;
  }
};

// A view's button that shows one fixed view, whatever the flags, and writes none (most
// of the room's moving about): taken for every view of a set of flags at once.
struct Fixed {
  int to = -2;  // -2: not known yet, -1: not fixed
  size_t rule = 0;
};

// A branch from a set of flags, and the set of flags it leads to (-1: none, it leads
// outside the room).
struct Step {
  size_t rule = 0;
  long to = -1;
};


}  // namespace

class FlagSetSearch::Search {
 public:
  explicit Search(RuleBook& book) : book_(book), moves_(book.moves()) {
    reach_.offered.assign(moves_.size(), 0);
    bar_steps_.assign(moves_.size(), {0, Step{}});
    reach_.effective.assign(moves_.size(), 0);
    // The item bar's buttons, with the views they are offered at, are taken once for
    // all the views of a set of flags.
    for (size_t mi = 0; mi < moves_.size(); ++mi) {
      if (!book_.general(mi) || moves_[mi].ending) continue;
      Views at;
      for (int s : book_.slots_of(mi))
        if (!is_page(s)) at.set(static_cast<size_t>(s));
      if (at.any()) bar_.emplace_back(mi, at);
    }
    for (int s = 0; s < kSlots; ++s)
      for (size_t mi : book_.moves_at(s)) {
        if (!moves_[mi].ending) continue;
        if (is_page(s))
          page_endings_[static_cast<size_t>(page_of(s))] |= book_.views_under(mi);
        else
          ending_views_.set(static_cast<size_t>(s));
      }
  }

  Reach run(const State& home);
  bool dead(const State& st) const;

 private:
  std::uint32_t node_of(const Bits& flags);
  long find_node(const Bits& flags) const {
    auto it = index_.find(flags);
    return it == index_.end() ? -1 : static_cast<long>(it->second);
  }
  void add(std::uint32_t to, int page, const Views& views);
  void take(std::uint32_t n, Step st, int s, int from_page, const Views& from);
  void forward(std::uint32_t n);
  // The k-th button at slot s from `n` at the view (under page) `view`: its branch.
  size_t branch(std::uint32_t n, int s, size_t k, int view) {
    State from;
    from.flags = nodes_[n].flags;
    from.view = static_cast<std::int16_t>(view);
    from.page = static_cast<std::int16_t>(page_of(s));
    return book_.branch(s, k, from);
  }
  // And where it leads, made when `make` (forward) or looked up. An item bar button's
  // step is the same at every slot, so it is kept for the rest of the visit to `n`.
  Step step(std::uint32_t n, int s, size_t k, int view, bool make);
  // Which of `views` (under `page`) can finish in the set of flags the step leads to.
  Views finishing(Step st, int from_page, const Views& views);
  bool backward(std::uint32_t n);
  void note(size_t ri, int s, std::uint32_t n, int view);
  // Whether the k-th button at view v is fixed, once one branch of it is known as `ri`.
  Fixed& fixed(int v, size_t k, size_t ri);
  std::vector<Fixed>& fixed_at(int v) {
    auto& f = fixed_[static_cast<size_t>(v)];
    if (f.empty()) f.resize(book_.moves_at(v).size());
    return f;
  }
  // Keeps the dead end with the fewest flags set, of `dead` under `page` and those before.
  void fewest_flags(const Bits& flags, int page, const Views& dead) {
    if (reach_.fewest_flags_dead_end && popcount(reach_.fewest_flags_dead_end->flags) <= popcount(flags)) return;
    State st;
    st.flags = flags;
    st.view = static_cast<std::int16_t>(dead._Find_first());
    st.page = static_cast<std::int16_t>(page);
    reach_.fewest_flags_dead_end = st;
  }
  size_t index_in(int s, size_t mi) {
    const auto& ms = book_.moves_at(s);
    for (size_t k = 0; k < ms.size(); ++k)
      if (ms[k] == mi) return k;
    return ms.size();
  }

  RuleBook& book_;
  const std::vector<Move>& moves_;
  std::vector<std::pair<size_t, Views>> bar_;
  Views ending_views_;
  std::array<Views, kPages> page_endings_{};
  std::vector<FlagSet> nodes_;
  ViewSets sets_;
  std::unordered_map<Bits, std::uint32_t, FlagsHash> index_;
  std::deque<std::uint32_t> queue_;
  std::vector<std::pair<std::uint64_t, Step>> bar_steps_;  // per button: (visit, its step then)
  std::uint64_t visit_ = 0;
  int visit_flags_ = 0;  // the flags set in the set visited forward
  std::vector<std::vector<Fixed>> fixed_ = std::vector<std::vector<Fixed>>(kViews);  // per view, per button
  std::array<Views, kViews> fixed_into_{};  // per view: the views with a fixed button to it
  Reach reach_;
};

std::uint32_t FlagSetSearch::Search::node_of(const Bits& flags) {
  auto [it, fresh] = index_.try_emplace(flags, static_cast<std::uint32_t>(nodes_.size()));
  if (fresh) {
    nodes_.emplace_back();
    nodes_.back().flags = flags;
  }
  return it->second;
}

void FlagSetSearch::Search::add(std::uint32_t to, int page, const Views& views) {
  FlagSet& m = nodes_[to];
  if (page < 0) {
    Views gained = views & ~m.views;
    if (gained.none()) return;
    m.views |= gained;
    m.mark |= gained;
  } else {
    PageSet* ps = m.page(page);
    if (!ps) {
      m.pages.push_back(PageSet{page, 0, 0});
      ps = &m.pages.back();
    }
    const Views& under = sets_[ps->under];
    Views gained = views & ~under;
    if (gained.none()) return;
    ps->under = sets_.id(under | gained);
    ps->mark = sets_.id(sets_[ps->mark] | gained);
  }
  if (!m.queued) {
    m.queued = true;
    queue_.push_back(to);
  }
}

void FlagSetSearch::Search::note(size_t ri, int s, std::uint32_t n, int view) {
  State st;
  st.flags = nodes_[n].flags;
  st.view = static_cast<std::int16_t>(view);
  st.page = static_cast<std::int16_t>(page_of(s));
  book_.note(ri, s, st, visit_flags_);
}

Step FlagSetSearch::Search::step(std::uint32_t n, int s, size_t k, int view, bool make) {
  const size_t mi = book_.moves_at(s)[k];
  const bool bar = book_.general(mi);
  if (bar && bar_steps_[mi].first == visit_) return bar_steps_[mi].second;
  Step st;
  st.rule = branch(n, s, k, view);
  const Branch& r = book_.at(st.rule);
  if (r.inside) {
    const Bits flags = r.flags_after(nodes_[n].flags);
    // Most taps only move about: no lookup for those.
    st.to = flags == nodes_[n].flags ? static_cast<long>(n) : make ? node_of(flags) : find_node(flags);
  }
  if (bar) bar_steps_[mi] = {visit_, st};
  return st;
}

// A step taken at slot s from `from` (the views there, or under page `from_page`).
void FlagSetSearch::Search::take(std::uint32_t n, Step st, int s, int from_page, const Views& from) {
  note(st.rule, s, n, static_cast<int>(from._Find_first()));
  if (st.to < 0) return;
  const Branch& r = book_.at(st.rule);
  const int page = r.keep_page ? from_page : r.page;
  const Views to = r.keep_view ? from : one(r.view);
  const auto m = static_cast<std::uint32_t>(st.to);
  if (m != n || page != from_page || (!r.keep_view && from != to)) reach_.effective[r.move] = 1;
  add(m, page, to);
  auto& preds = nodes_[m].preds;
  if (m != n && (preds.empty() || preds.back() != n)) preds.push_back(n);
}

Fixed& FlagSetSearch::Search::fixed(int v, size_t k, size_t ri) {
  Fixed& f = fixed_at(v)[k];
  if (f.to != -2) return f;
  const Branch& r = book_.at(ri);
  const Bits none{};
  const bool blind = r.on == none && r.off == none && r.set == none && r.clear == none;
  const int page = r.keep_page ? -1 : r.page;
  f.to = -1;
  if (!blind || !r.inside || page >= 0) return f;
  // A run that read no flag took the only branch there is.
  f.to = r.keep_view ? v : r.view;
  f.rule = ri;
  fixed_into_[static_cast<size_t>(f.to)].set(static_cast<size_t>(v));
  if (f.to != v) reach_.effective[r.move] = 1;
  return f;
}

void FlagSetSearch::Search::forward(std::uint32_t n) {
  ++visit_;
  visit_flags_ = popcount(nodes_[n].flags);
  while (nodes_[n].has_mark()) {
    const Views views = nodes_[n].mark;
    nodes_[n].mark.reset();
    Views moved;  // by fixed buttons
    each_view(views, [&](int v) {
      const auto& ms = book_.moves_at(v);
      auto& fx = fixed_at(v);
      for (size_t k = 0; k < ms.size(); ++k) {
        reach_.offered[ms[k]] = 1;
        if (moves_[ms[k]].ending) reach_.effective[ms[k]] = 1;
        if (moves_[ms[k]].ending || book_.general(ms[k])) continue;
        if (fx[k].to < 0) {
          const Step st = step(n, v, k, v, true);
          if (fixed(v, k, st.rule).to < 0) {
            take(n, st, v, -1, one(v));
            continue;
          }
        }
        note(fx[k].rule, v, n, v);
        moved.set(static_cast<size_t>(fx[k].to));
      }
    });
    add(n, -1, moved);
    for (const auto& [mi, at] : bar_) {
      const Views from = views & at;
      if (from.none()) continue;
      const int v = static_cast<int>(from._Find_first());
      take(n, step(n, v, index_in(v, mi), v, true), v, -1, from);
    }
    for (size_t i = 0; i < nodes_[n].pages.size(); ++i) {
      const int p = nodes_[n].pages[i].page;
      const Views under = sets_[nodes_[n].pages[i].mark];
      if (under.none()) continue;
      nodes_[n].pages[i].mark = 0;
      const int s = slot(0, p);
      const auto& ms = book_.moves_at(s);
      for (size_t k = 0; k < ms.size(); ++k) {
        const Views from = under & book_.views_under(ms[k]);
        if (from.none()) continue;
        reach_.offered[ms[k]] = 1;
        if (moves_[ms[k]].ending) {
          reach_.effective[ms[k]] = 1;
          continue;
        }
        take(n, step(n, s, k, static_cast<int>(from._Find_first()), true), s, p, from);
      }
    }
  }
}

Views FlagSetSearch::Search::finishing(Step st, int from_page, const Views& views) {
  if (st.to < 0) return {};
  const Branch& r = book_.at(st.rule);
  FlagSet& to = nodes_[static_cast<size_t>(st.to)];
  const int page = r.keep_page ? from_page : r.page;
  const Views* fin = &to.mark;
  if (page >= 0) {
    const PageSet* ps = to.page(page);
    if (!ps) return {};
    fin = &sets_[ps->mark];
  }
  if (r.keep_view) return views & *fin;
  return fin->test(static_cast<size_t>(r.view)) ? views : Views{};
}

// What of `n` can finish, from what its successors can: true when that grew.
bool FlagSetSearch::Search::backward(std::uint32_t n) {
  ++visit_;
  bool grew = false;
  for (bool again = true; again;) {
    again = false;
    FlagSet& node = nodes_[n];
    Views open = node.views & ~node.mark;
    Views fin = open & ending_views_;
    each_view(open & ~fin, [&](int v) {
      const auto& ms = book_.moves_at(v);
      const auto& fx = fixed_at(v);
      for (size_t k = 0; k < ms.size() && !fin.test(static_cast<size_t>(v)); ++k) {
        if (moves_[ms[k]].ending || book_.general(ms[k]) || fx[k].to >= 0) continue;
        fin |= finishing(step(n, v, k, v, false), -1, one(v));
      }
    });
    // Back along the fixed buttons from whatever can finish.
    for (Views front = (node.mark | fin) & node.views; front.any();) {
      Views back;
      each_view(front, [&](int w) { back |= fixed_into_[static_cast<size_t>(w)]; });
      front = back & open & ~fin;
      fin |= front;
    }
    for (const auto& [mi, at] : bar_) {
      const Views from = open & at & ~fin;
      if (from.none()) continue;
      const int v = static_cast<int>(from._Find_first());
      fin |= finishing(step(n, v, index_in(v, mi), v, false), -1, from);
    }
    if (fin.any()) {
      nodes_[n].mark |= fin;
      again = grew = true;
    }
    for (size_t i = 0; i < nodes_[n].pages.size(); ++i) {
      const int p = nodes_[n].pages[i].page;
      const Views under = sets_[nodes_[n].pages[i].under] & ~sets_[nodes_[n].pages[i].mark];
      if (under.none()) continue;
      Views got = under & page_endings_[static_cast<size_t>(p)];
      const int s = slot(0, p);
      const auto& ms = book_.moves_at(s);
      for (size_t k = 0; k < ms.size(); ++k) {
        const Views from = under & book_.views_under(ms[k]) & ~got;
        if (from.none() || moves_[ms[k]].ending) continue;
        got |= finishing(step(n, s, k, static_cast<int>(from._Find_first()), false), p, from);
      }
      if (got.any()) {
        nodes_[n].pages[i].mark = sets_.id(sets_[nodes_[n].pages[i].mark] | got);
        again = grew = true;
      }
    }
  }
  return grew;
}

bool FlagSetSearch::Search::dead(const State& st) const {
  const long n = find_node(st.flags);
  if (n < 0) return false;
  const FlagSet& node = nodes_[static_cast<size_t>(n)];
  const size_t v = static_cast<size_t>(st.view);
  if (st.page < 0) return node.views.test(v) && !node.mark.test(v);
  for (const auto& ps : node.pages)
    if (ps.page == st.page) return sets_[ps.under].test(v) && !sets_[ps.mark].test(v);
  return false;
}

Reach FlagSetSearch::Search::run(const State& home) {
  const auto started = std::chrono::steady_clock::now();
  const bool trace = std::getenv("CHECKER_TRACE") != nullptr;
  add(node_of(home.flags), home.page, one(home.view));
  size_t traced = 0;
  while (!queue_.empty()) {
    const std::uint32_t n = queue_.front();
    queue_.pop_front();
    nodes_[n].queued = false;
    forward(n);
    if (trace && nodes_.size() >= traced + 100000) {
      traced = nodes_.size();
      std::cerr << "flag sets: " << traced << ", " << queue_.size() << " queued, " << seconds(started) << " s\n";
    }
  }
  reach_.forward_seconds = seconds(started);
  if (trace) {
    size_t pages = 0, preds = 0;
    for (const FlagSet& node : nodes_) {
      pages += node.pages.size();
      preds += node.preds.size();
    }
    std::cerr << "forward: " << nodes_.size() << " flag sets, " << pages << " page sets over " << sets_.size()
              << " sets of views, " << preds << " links back, " << reach_.forward_seconds << " s\n";
  }

  // Backward: the latest sets first, then whichever a grown set leads back to.
  for (size_t i = nodes_.size(); i-- > 0;) {
    nodes_[i].queued = true;
    queue_.push_back(static_cast<std::uint32_t>(i));
  }
  while (!queue_.empty()) {
    const std::uint32_t n = queue_.front();
    queue_.pop_front();
    nodes_[n].queued = false;
    if (!backward(n)) continue;
    for (std::uint32_t p : nodes_[n].preds)
      if (!nodes_[p].queued) {
        nodes_[p].queued = true;
        queue_.push_back(p);
      }
  }
  reach_.backward_seconds = seconds(started) - reach_.forward_seconds;
  if (trace) std::cerr << "backward: " << reach_.backward_seconds << " s\n";

  std::unordered_set<Bits, FlagsHash> flag_sets;
  Views views;
  std::array<Views, kPages> under{};
  for (const FlagSet& node : nodes_) {
    flag_sets.insert(without_selection(node.flags));
    reach_.states += static_cast<double>(node.views.count());
    views |= node.views;
    if (Views dead = node.views & ~node.mark; dead.any()) {
      reach_.dead_ends += static_cast<double>(dead.count());
      fewest_flags(node.flags, -1, dead);
    }
    for (const auto& ps : node.pages) {
      reach_.states += static_cast<double>(sets_[ps.under].count());
      under[static_cast<size_t>(ps.page)] |= sets_[ps.under];
      if (Views dead = sets_[ps.under] & ~sets_[ps.mark]; dead.any()) {
        reach_.dead_ends += static_cast<double>(dead.count());
        fewest_flags(node.flags, ps.page, dead);
      }
    }
  }
  reach_.flag_sets_selected = nodes_.size();
  reach_.flag_sets = static_cast<double>(flag_sets.size());
  reach_.positions = views.count();
  for (const auto& u : under) reach_.positions += u.count();
  return reach_;
}

FlagSetSearch::FlagSetSearch(RuleBook& book) : search_(std::make_unique<Search>(book)) {}
FlagSetSearch::~FlagSetSearch() = default;
Reach FlagSetSearch::run(const State& home) { return search_->run(home); }
bool FlagSetSearch::dead(const State& st) const { return search_->dead(st); }

}  // namespace checker
