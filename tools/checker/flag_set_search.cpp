#include "tools/checker/flag_set_search.h"

#include <bit>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <unordered_map>
#include <unordered_set>

namespace checker {

namespace {

struct BitsHash {
  size_t operator()(const Bits& b) const {
    return std::hash<std::uint64_t>()(b[0] * 0x9e3779b97f4a7c15ULL ^ (b[1] + 0x632be59bd9b4e019ULL));
  }
};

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
// finish.
struct PageSet {
  int page = 0;
  Views under, mark;
};

struct Node {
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
      if (ps.mark.any()) return true;
    return false;
  }
};

// The first state a branch was taken from at a slot, and the one with the most flags.
struct Sample {
  bool any = false;
  State first, most;
  int most_flags = -1;
};

class FlagSetSearch {
 public:
  explicit FlagSetSearch(RuleBook& book) : book_(book), moves_(book.explorer().moves()) {
    reach_.offered.assign(moves_.size(), 0);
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

 private:
  std::uint32_t node_of(const Bits& flags);
  long find_node(const Bits& flags) const {
    auto it = index_.find(flags);
    return it == index_.end() ? -1 : static_cast<long>(it->second);
  }
  void add(std::uint32_t to, int page, const Views& views);
  void take(std::uint32_t n, size_t ri, int s, int from_page, const Views& from);
  void forward(std::uint32_t n);
  // The k-th button at slot s from `n` at the view (under page) `view`: its branch.
  size_t branch(std::uint32_t n, int s, size_t k, int view) {
    State from;
    from.flags = nodes_[n].flags;
    from.view = static_cast<std::int16_t>(view);
    from.page = static_cast<std::int16_t>(page_of(s));
    return book_.branch(s, k, from);
  }
  // Which of `views` (under `page`) can finish in the set of flags the branch makes.
  Views finishing(std::uint32_t n, size_t ri, int from_page, const Views& views);
  bool backward(std::uint32_t n);
  void note(size_t ri, int s, std::uint32_t n, int view);
  void confirm();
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
  std::vector<Node> nodes_;
  std::unordered_map<Bits, std::uint32_t, BitsHash> index_;
  std::deque<std::uint32_t> queue_;
  std::vector<Sample> samples_;  // per (branch, slot)
  Reach reach_;
};

std::uint32_t FlagSetSearch::node_of(const Bits& flags) {
  auto [it, fresh] = index_.try_emplace(flags, static_cast<std::uint32_t>(nodes_.size()));
  if (fresh) {
    nodes_.emplace_back();
    nodes_.back().flags = flags;
  }
  return it->second;
}

void FlagSetSearch::add(std::uint32_t to, int page, const Views& views) {
  Node& m = nodes_[to];
  if (page < 0) {
    Views gained = views & ~m.views;
    if (gained.none()) return;
    m.views |= gained;
    m.mark |= gained;
  } else {
    PageSet* ps = m.page(page);
    if (!ps) {
      m.pages.push_back(PageSet{page, {}, {}});
      ps = &m.pages.back();
    }
    Views gained = views & ~ps->under;
    if (gained.none()) return;
    ps->under |= gained;
    ps->mark |= gained;
  }
  if (!m.queued) {
    m.queued = true;
    queue_.push_back(to);
  }
}

void FlagSetSearch::note(size_t ri, int s, std::uint32_t n, int view) {
  const size_t at = ri * kSlots + static_cast<size_t>(s);
  if (samples_.size() <= at) samples_.resize((ri + 1) * kSlots);
  Sample& sm = samples_[at];
  const int count = popcount(nodes_[n].flags);
  if (sm.any && count <= sm.most_flags) return;
  State st;
  st.flags = nodes_[n].flags;
  st.view = static_cast<std::int16_t>(view);
  st.page = static_cast<std::int16_t>(page_of(s));
  if (!sm.any) sm.first = st;
  sm.any = true;
  sm.most = st;
  sm.most_flags = count;
}

// Branch `ri`, taken at slot s from `from` (the views there, or under page `from_page`).
void FlagSetSearch::take(std::uint32_t n, size_t ri, int s, int from_page, const Views& from) {
  const Rule& r = book_.rule(ri);
  note(ri, s, n, static_cast<int>(from._Find_first()));
  if (!r.inside) return;
  const Bits flags = r.flags_after(nodes_[n].flags);
  const int page = r.keep_page ? from_page : r.o.page;
  const Views to = r.keep_view ? from : one(r.o.view);
  if (flags != nodes_[n].flags || page != from_page || (!r.keep_view && from != to)) reach_.effective[r.move] = 1;
  // Most taps only move about: no lookup for those.
  const std::uint32_t m = flags == nodes_[n].flags ? n : node_of(flags);
  add(m, page, to);
  auto& preds = nodes_[m].preds;
  if (m != n && (preds.empty() || preds.back() != n)) preds.push_back(n);
}

void FlagSetSearch::forward(std::uint32_t n) {
  while (nodes_[n].has_mark()) {
    const Views views = nodes_[n].mark;
    nodes_[n].mark.reset();
    each_view(views, [&](int v) {
      const auto& ms = book_.moves_at(v);
      for (size_t k = 0; k < ms.size(); ++k) {
        reach_.offered[ms[k]] = 1;
        if (moves_[ms[k]].ending) reach_.effective[ms[k]] = 1;
        if (moves_[ms[k]].ending || book_.general(ms[k])) continue;
        take(n, branch(n, v, k, v), v, -1, one(v));
      }
    });
    for (const auto& [mi, at] : bar_) {
      const Views from = views & at;
      if (from.none()) continue;
      const int v = static_cast<int>(from._Find_first());
      take(n, branch(n, v, index_in(v, mi), v), v, -1, from);
    }
    for (size_t i = 0; i < nodes_[n].pages.size(); ++i) {
      const int p = nodes_[n].pages[i].page;
      const Views under = nodes_[n].pages[i].mark;
      if (under.none()) continue;
      nodes_[n].pages[i].mark.reset();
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
        take(n, branch(n, s, k, static_cast<int>(from._Find_first())), s, p, from);
      }
    }
  }
}

Views FlagSetSearch::finishing(std::uint32_t n, size_t ri, int from_page, const Views& views) {
  const Rule& r = book_.rule(ri);
  if (!r.inside) return {};
  const Bits flags = r.flags_after(nodes_[n].flags);
  const long m = flags == nodes_[n].flags ? static_cast<long>(n) : find_node(flags);
  if (m < 0) return {};
  Node& to = nodes_[static_cast<size_t>(m)];
  const int page = r.keep_page ? from_page : r.o.page;
  const Views* fin = &to.mark;
  if (page >= 0) {
    const PageSet* ps = to.page(page);
    if (!ps) return {};
    fin = &ps->mark;
  }
  if (r.keep_view) return views & *fin;
  return fin->test(static_cast<size_t>(r.o.view)) ? views : Views{};
}

// What of `n` can finish, from what its successors can: true when that grew.
bool FlagSetSearch::backward(std::uint32_t n) {
  bool grew = false;
  for (bool again = true; again;) {
    again = false;
    Node& node = nodes_[n];
    Views open = node.views & ~node.mark;
    Views fin = open & ending_views_;
    each_view(open & ~fin, [&](int v) {
      const auto& ms = book_.moves_at(v);
      for (size_t k = 0; k < ms.size() && !fin.test(static_cast<size_t>(v)); ++k) {
        if (moves_[ms[k]].ending || book_.general(ms[k])) continue;
        fin |= finishing(n, branch(n, v, k, v), -1, one(v));
      }
    });
    for (const auto& [mi, at] : bar_) {
      const Views from = open & at & ~fin;
      if (from.none()) continue;
      const int v = static_cast<int>(from._Find_first());
      fin |= finishing(n, branch(n, v, index_in(v, mi), v), -1, from);
    }
    if (fin.any()) {
      nodes_[n].mark |= fin;
      again = grew = true;
    }
    for (size_t i = 0; i < nodes_[n].pages.size(); ++i) {
      const int p = nodes_[n].pages[i].page;
      const Views under = nodes_[n].pages[i].under & ~nodes_[n].pages[i].mark;
      if (under.none()) continue;
      Views got = under & page_endings_[static_cast<size_t>(p)];
      const int s = slot(0, p);
      const auto& ms = book_.moves_at(s);
      for (size_t k = 0; k < ms.size(); ++k) {
        const Views from = under & book_.views_under(ms[k]) & ~got;
        if (from.none() || moves_[ms[k]].ending) continue;
        got |= finishing(n, branch(n, s, k, static_cast<int>(from._Find_first())), p, from);
      }
      if (got.any()) {
        nodes_[n].pages[i].mark |= got;
        again = grew = true;
      }
    }
  }
  return grew;
}

// Every branch run again from the states it was sampled at, against what was learned.
void FlagSetSearch::confirm() {
  Explorer& ex = book_.explorer();
  for (size_t at = 0; at < samples_.size(); ++at) {
    const Sample& sm = samples_[at];
    if (!sm.any) continue;
    const Rule& r = book_.rule(at / kSlots);
    for (const State* from : {&sm.first, &sm.most}) {
      if (from == &sm.most && sm.most == sm.first) continue;
      State want = r.after(*from);
      State got = ex.step(*from, r.move);
      ++reach_.checked;
      if (got == want) continue;
      if (++reach_.different <= 5)
        reach_.problems.push_back("button " + moves_[r.move].button + " from " + describe(*from) + " gave " +
                                  describe(got) + ", learned " + describe(want));
    }
  }
}

Reach FlagSetSearch::run(const State& home) {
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
  if (trace) std::cerr << "forward: " << nodes_.size() << " flag sets, " << reach_.forward_seconds << " s\n";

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

  constexpr std::uint64_t kSelection = ((1ULL << 10) - 1) << 11;  // flags 11..20
  std::unordered_set<Bits, BitsHash> flag_sets;
  Views views;
  std::array<Views, kPages> under{};
  for (const Node& node : nodes_) {
    flag_sets.insert({node.flags[0] & ~kSelection, node.flags[1]});
    reach_.states += static_cast<double>(node.views.count());
    views |= node.views;
    if (Views dead = node.views & ~node.mark; dead.any()) {
      reach_.dead_ends += static_cast<double>(dead.count());
      reach_.dead.push_back({node.flags, -1, dead});
    }
    for (const auto& ps : node.pages) {
      reach_.states += static_cast<double>(ps.under.count());
      under[static_cast<size_t>(ps.page)] |= ps.under;
      if (Views dead = ps.under & ~ps.mark; dead.any()) {
        reach_.dead_ends += static_cast<double>(dead.count());
        reach_.dead.push_back({node.flags, ps.page, dead});
      }
    }
  }
  reach_.nodes = nodes_.size();
  reach_.flag_sets = static_cast<double>(flag_sets.size());
  reach_.positions = views.count();
  for (const auto& u : under) reach_.positions += u.count();
  confirm();
  return reach_;
}

}  // namespace

Reach explore_flag_sets(RuleBook& book, const State& home) {
  FlagSetSearch search(book);
  return search.run(home);
}

}  // namespace checker
