// Choosing the hint for every set of progress flags: a graph of steps between sets of
// flags learned from the search by taps, and the fewest taps from each set to an ending.
#include "tools/checker/hint_table.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <queue>
#include <set>
#include <unordered_map>

#include "tools/checker/stopwatch.h"
#include "tools/checker/tap_search.h"

namespace checker {

namespace {

bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The last operation of a button's operations, without its component.
const std::string& last_op(const Move& m) { return m.bindings.back().op; }

}  // namespace

bool hint_worthy(const Move& m) {
  if (m.bindings.empty()) return false;
  if (m.lock || m.ending) return true;
  const std::string& op = last_op(m);
  return (starts(op, "Item") && (op.find("get") != std::string::npos || op.find("use") != std::string::npos)) ||
         starts(op, "Anime") || starts(op, "LRbox");
}

std::string step_name(const Move& m) { return m.ops; }

namespace {

// The places and the taps between them, learned from the search by taps. A place is a set
// of flags (selection left out) with a view. The selection is one tap on the item bar away
// and a close-up one tap from the view under it, so both are left out of the places:
// opening or closing a close-up is no step, and a close-up's button is taken at the view
// under it.
struct Places {
  struct Link {
    std::uint32_t from, to;
    std::int32_t move, taps;
  };
  std::vector<Bits> sets;
  std::vector<std::uint32_t> set_of;       // per place
  std::vector<std::uint16_t> view_of;      // per place
  std::vector<std::uint32_t> first_state;  // per place: the first state met there
  std::vector<std::int32_t> ending_at;     // per place: an ending's button offered there, or -1
  std::vector<Link> links;                 // by the place they leave, then the one they reach
  std::vector<std::uint32_t> out_begin;    // per place: where its links begin in `links`
  std::vector<std::uint32_t> in_begin, in_list;  // per place: the links that reach it, as indices
  size_t size() const { return set_of.size(); }
};

Places learn_places(TapSearch& search, const std::vector<Move>& moves) {
  Places g;
  std::unordered_map<Bits, std::uint32_t, FlagsHash> set_ids;
  std::unordered_map<std::uint32_t, std::uint32_t> place_ids;
  std::vector<std::uint32_t> place_of;  // per state
  // Per (place, place): the button between them and the taps it takes; of the same taps,
  // one that only moves about wins, as it names no step.
  std::unordered_map<std::uint64_t, std::pair<std::int32_t, std::int32_t>> links;

  auto assign = [&](size_t i) {
    const State& st = search.state(i);
    const Bits f = without_selection(st.flags);
    auto [s, fresh] = set_ids.try_emplace(f, static_cast<std::uint32_t>(g.sets.size()));
    if (fresh) g.sets.push_back(f);
    const std::uint32_t key = s->second * 256u + static_cast<std::uint32_t>(st.view);
    auto [p, new_place] = place_ids.try_emplace(key, static_cast<std::uint32_t>(g.set_of.size()));
    if (new_place) {
      g.set_of.push_back(s->second);
      g.view_of.push_back(static_cast<std::uint16_t>(st.view));
      g.first_state.push_back(static_cast<std::uint32_t>(i));
      g.ending_at.push_back(-1);
    }
    place_of.push_back(p->second);
  };
  search.each_edge(
      [&](size_t i) {
        if (i == 0) assign(0);
        const auto at = search.endings_at(i);
        for (int e = 1; e <= 3; ++e)
          if (at[e] >= 0 && g.ending_at[place_of[i]] < 0) g.ending_at[place_of[i]] = at[e];
      },
      [&](size_t i, int move, size_t j) {
        if (j == place_of.size()) assign(j);
        const std::uint32_t a = place_of[i], b = place_of[j];
        if (a == b) return;
        const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
        // A close-up's button takes the taps that opened the close-up too, as the search
        // by taps first reached it (a close-up a step opened comes free with the step).
        std::int32_t taps = 1;
        for (size_t p = i; p != 0 && search.state(p).page >= 0; ++taps) {
          const size_t q = search.parent(p);
          if (g.set_of[place_of[q]] != g.set_of[place_of[p]]) break;
          p = q;
        }
        auto [it, fresh] = links.try_emplace(key, std::pair{move, taps});
        if (fresh) return;
        auto& [was, was_taps] = it->second;
        if (taps < was_taps || (taps == was_taps && hint_worthy(moves[static_cast<size_t>(was)]) &&
                                !hint_worthy(moves[static_cast<size_t>(move)])))
          it->second = {move, taps};
      });

  // The links both ways, in order of the places they leave.
  const size_t n = g.size();
  auto& all = g.links;
  all.reserve(links.size());
  for (const auto& [key, value] : links)
    all.push_back({static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xffffffffu), value.first,
                   value.second});
  links.clear();
  std::sort(all.begin(), all.end(), [](const Places::Link& x, const Places::Link& y) {
    return x.from != y.from ? x.from < y.from : x.to != y.to ? x.to < y.to : x.move < y.move;
  });
  g.out_begin.assign(n + 1, 0);
  g.in_begin.assign(n + 1, 0);
  g.in_list.resize(all.size());
  for (const auto& l : all) {
    ++g.out_begin[l.from + 1];
    ++g.in_begin[l.to + 1];
  }
  for (size_t p = 0; p < n; ++p) {
    g.out_begin[p + 1] += g.out_begin[p];
    g.in_begin[p + 1] += g.in_begin[p];
  }
  std::vector<std::uint32_t> fill(g.in_begin.begin(), g.in_begin.end() - 1);
  for (std::uint32_t k = 0; k < all.size(); ++k) g.in_list[fill[all[k].to]++] = k;
  return g;
}

// Backward from the places an ending is offered at: the fewest taps from each place (-1:
// none), and the places in order of them, nearest first.
std::pair<std::vector<std::int32_t>, std::vector<std::uint32_t>> taps_to_an_ending(const Places& g) {
  const size_t n = g.size();
  std::vector<std::int32_t> dist(n, -1);
  std::vector<std::uint32_t> order;
  order.reserve(n);
  using Item = std::pair<std::int32_t, std::uint32_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  for (std::uint32_t p = 0; p < n; ++p)
    if (g.ending_at[p] >= 0) queue.push({1, p});
  while (!queue.empty()) {
    const auto [d, p] = queue.top();
    queue.pop();
    if (dist[p] >= 0) continue;
    dist[p] = d;
    order.push_back(p);
    for (std::uint32_t e = g.in_begin[p]; e < g.in_begin[p + 1]; ++e) {
      const auto& l = g.links[g.in_list[e]];
      if (dist[l.from] < 0) queue.push({d + l.taps, l.from});
    }
  }
  return {std::move(dist), std::move(order)};
}

// Nearest first, each place's hint: the first button on a way with the fewest taps that
// a hint names or that changes the flags; past buttons that only move about, the hint
// of the place they lead to.
std::vector<std::int32_t> hints_at(const Places& g, const std::vector<std::int32_t>& dist,
                                   const std::vector<std::uint32_t>& order, const std::vector<Move>& moves) {
  std::vector<std::int32_t> hint(g.size(), -1);
  for (const std::uint32_t p : order) {
    if (dist[p] == 1) {
      hint[p] = g.ending_at[p];
      continue;
    }
    for (std::uint32_t e = g.out_begin[p]; e < g.out_begin[p + 1]; ++e) {
      const auto& l = g.links[e];
      if (dist[l.to] < 0 || dist[l.to] + l.taps != dist[p]) continue;
      const bool step = hint_worthy(moves[static_cast<size_t>(l.move)]) || g.set_of[l.to] != g.set_of[p];
      hint[p] = step ? l.move : hint[l.to];
      break;
    }
  }
  return hint;
}

// Per set of flags: the hint at most of its places, and the places where it is another;
// sorted by flags. A set with a place that has no hint has no way to an ending: no entry.
std::vector<HintEntry> entries_of(const Places& g, const std::vector<std::int32_t>& dist,
                                  const std::vector<std::int32_t>& hint) {
  std::vector<HintEntry> entries;
  std::vector<std::vector<std::uint32_t>> places_of(g.sets.size());
  for (std::uint32_t p = 0; p < g.size(); ++p) places_of[g.set_of[p]].push_back(p);
  for (std::uint32_t s = 0; s < g.sets.size(); ++s) {
    std::map<int, std::vector<int>> by_step;
    std::uint32_t first = places_of[s].front();
    bool reached = true;
    for (std::uint32_t p : places_of[s]) {
      if (hint[p] < 0) reached = false;
      else by_step[hint[p]].push_back(g.view_of[p]);
      if (g.first_state[p] < g.first_state[first]) first = p;
    }
    if (!reached || by_step.empty()) continue;
    HintEntry entry;
    entry.flags = g.sets[s];
    entry.taps = dist[first];
    // The usual step is the one named at the most views, so the fewest views are listed.
    entry.usual = by_step.begin()->first;
    for (const auto& [step, at] : by_step)
      if (at.size() > by_step[entry.usual].size()) entry.usual = step;
    for (auto& [step, at] : by_step) {
      if (step == entry.usual) continue;
      std::sort(at.begin(), at.end());
      entry.elsewhere.push_back({step, at});
    }
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const HintEntry& a, const HintEntry& b) { return a.flags < b.flags; });
  return entries;
}

// The same choice as a game would make it at run time: a search from the place it is at
// over the graph of places, until the first place an ending is offered at. Timed from
// a sample of the places; the places it finds no ending from, though the table does, told.
void time_queries(const Places& g, const std::vector<std::int32_t>& dist, HintTable& table) {
  const size_t n = g.size();
  const auto querying = std::chrono::steady_clock::now();
  std::vector<std::int32_t> seen(n, -1);
  size_t queries = 0;
  std::vector<std::uint32_t> todo;
  for (std::uint32_t from = 0; from < n; from += 997) {
    ++queries;
    todo.assign(1, from);
    seen[from] = static_cast<std::int32_t>(from);
    std::int32_t found = -1;
    for (size_t k = 0; k < todo.size() && found < 0; ++k) {
      const std::uint32_t p = todo[k];
      if (g.ending_at[p] >= 0) found = static_cast<std::int32_t>(p);
      for (std::uint32_t e = g.out_begin[p]; e < g.out_begin[p + 1]; ++e)
        if (seen[g.links[e].to] != static_cast<std::int32_t>(from)) {
          seen[g.links[e].to] = static_cast<std::int32_t>(from);
          todo.push_back(g.links[e].to);
        }
    }
    if (found < 0 && dist[from] >= 0) ++table.query_disagreements;
  }
  table.query_ms = queries ? seconds_since(querying) * 1000.0 / static_cast<double>(queries) : 0;
}

}  // namespace

HintTable hint_table(RuleBook& book, const State& home) {
  const auto started = std::chrono::steady_clock::now();
  const auto& moves = book.moves();
  HintTable table;
  Places g;
  {
    // The states searched are let go once the places are learned from them.
    TapSearch search(book, home);
    g = learn_places(search, moves);
    table.states = search.states();
  }
  table.sets = g.sets.size();
  table.places = g.size();
  table.links = g.links.size();
  const auto [dist, order] = taps_to_an_ending(g);
  table.entries = entries_of(g, dist, hints_at(g, dist, order, moves));
  table.seconds = seconds_since(started);
  time_queries(g, dist, table);
  return table;
}

}  // namespace checker
