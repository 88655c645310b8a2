// Choosing the hint for every set of progress flags: a graph of steps between sets of
// flags learned from the search by taps, and the fewest taps from each set to an ending.
#include "tools/checker/hint_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <queue>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "game/state/flags.h"
#include "tools/checker/tap_search.h"

namespace checker {

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The last operation of a button's operations, without its component.
std::string last_op(const Move& m) {
  const std::string& b = m.bindings.back().op;
  return b;
}

// A step out of a set of flags: the taps it takes from where the set was first reached,
// and the state and button it was taken from in the search.
struct Exit {
  int taps = 0;
  size_t from = 0;
  int move = -1;
};

constexpr std::uint32_t kEnd = 0xffffffffu;  // an exit that ends the game
// How many more taps than the best way a way behind an opened lock may take to be hinted there.
constexpr long kBehindLockSlack = 6;

}  // namespace

bool hint_worthy(const Move& m) {
  if (m.bindings.empty()) return false;
  if (m.lock || m.ending) return true;
  const std::string op = last_op(m);
  return (starts(op, "Item") && (op.find("get") != std::string::npos || op.find("use") != std::string::npos)) ||
         starts(op, "Anime") || starts(op, "LRbox");
}

std::string step_name(const Move& m) { return m.ops; }

HintTable hint_table(RuleBook& book, const State& home) {
  const auto started = std::chrono::steady_clock::now();
  const auto& moves = book.moves();
  TapSearch search(book, home);
  std::vector<std::uint8_t> depth;
  std::vector<std::uint32_t> set_of;  // per state: its set of flags
  std::vector<int> first_depth;       // per set: the taps to its first state
  std::vector<Bits> sets;
  std::unordered_map<Bits, std::uint32_t, FlagsHash> ids;
  // Per (set, next set or kEnd): the exit with the fewest taps.
  std::map<std::pair<std::uint32_t, std::uint32_t>, Exit> exits;

  auto assign = [&](size_t i, int d) {
    const Bits f = without_selection(search.state(i).flags);
    auto [it, fresh] = ids.try_emplace(f, static_cast<std::uint32_t>(sets.size()));
    if (fresh) {
      sets.push_back(f);
      first_depth.push_back(d);
    }
    depth.push_back(static_cast<std::uint8_t>(std::min(d, 255)));
    set_of.push_back(it->second);
  };
  auto offer = [&](std::uint32_t from_set, std::uint32_t to, size_t from, int move, int d) {
    const int taps = d + 1 - first_depth[from_set];
    auto [it, fresh] = exits.try_emplace({from_set, to}, Exit{taps, from, move});
    if (!fresh && taps < it->second.taps) it->second = Exit{taps, from, move};
  };
  search.each_edge(
      [&](size_t i) {
        if (i == 0) assign(0, 0);
        const auto at = search.endings_at(i);
        for (int e = 1; e <= 3; ++e)
          if (at[e] >= 0) offer(set_of[i], kEnd, i, at[e], depth[i]);
      },
      [&](size_t i, int move, size_t j) {
        if (j == depth.size()) assign(j, depth[i] + 1);
        if (set_of[j] != set_of[i]) offer(set_of[i], set_of[j], i, move, depth[i]);
      });

  HintTable table;
  table.states = search.states();
  const size_t n = sets.size();
  table.sets = n;
  // Backward from the exits that end the game: the fewest taps from each set's first state.
  std::vector<std::vector<std::pair<std::uint32_t, int>>> into(n);  // per set: (set before, taps)
  std::vector<long> cost(n, -1);
  using Item = std::pair<long, std::uint32_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  for (const auto& [key, exit] : exits) {
    if (key.second == kEnd) {
      queue.push({exit.taps, key.first});
    } else {
      into[key.second].emplace_back(key.first, exit.taps);
      ++table.graph_edges;
    }
  }
  while (!queue.empty()) {
    const auto [c, s] = queue.top();
    queue.pop();
    if (cost[s] >= 0) continue;
    cost[s] = c;
    for (const auto& [before, taps] : into[s])
      if (cost[before] < 0) queue.push({c + taps, before});
  }
  // The worthy taps on the search's way inside the exit's set of flags to the exit, and
  // the views passed between each one and the next.
  auto chain_of = [&](std::uint32_t s, const Exit& exit) {
    std::vector<size_t> way;
    for (size_t p = exit.from; set_of[p] == s; p = search.parent(p)) {
      way.push_back(p);
      if (p == 0) break;
    }
    std::reverse(way.begin(), way.end());
    std::vector<HintStep> chain;
    std::vector<int> passed;
    for (size_t t = 1; t < way.size(); ++t) {
      const int mv = search.move(way[t]);
      if (hint_worthy(moves[static_cast<size_t>(mv)])) {
        chain.push_back({mv, chain.empty() ? std::vector<int>{} : passed});
        passed.clear();
      }
      passed.push_back(search.state(way[t]).view);
    }
    chain.push_back({exit.move, chain.empty() ? std::vector<int>{} : passed});
    for (auto& step : chain) {
      std::sort(step.views.begin(), step.views.end());
      step.views.erase(std::unique(step.views.begin(), step.views.end()), step.views.end());
    }
    return chain;
  };
  // Per set, its exits by the taps of the way through them; the first is the hint, ties
  // going to the exit met first.
  struct Way {
    long total;
    const Exit* exit;
  };
  std::vector<std::vector<Way>> ways(n);
  for (const auto& kv : exits) {
    const auto [from_set, to] = kv.first;
    if (to != kEnd && cost[to] < 0) continue;
    ways[from_set].push_back({kv.second.taps + (to == kEnd ? 0 : cost[to]), &kv.second});
  }
  for (std::uint32_t s = 0; s < n; ++s) {
    auto& w = ways[s];
    if (w.empty()) continue;
    std::sort(w.begin(), w.end(), [](const Way& a, const Way& b) {
      return a.total != b.total ? a.total < b.total : a.exit->from < b.exit->from;
    });
    HintEntry entry;
    entry.flags = sets[s];
    entry.taps = static_cast<int>(w[0].total);
    entry.chain = chain_of(s, *w[0].exit);
    // A player who has just opened a lock stands before what it guards: the ways that
    // pass a lock are offered too, each taken at the views behind its lock, when they
    // cost little more than the best one (going back to open the lock again costs more).
    for (size_t k = 1; k < w.size(); ++k) {
      if (w[k].total > w[0].total + kBehindLockSlack) break;
      auto chain = chain_of(s, *w[k].exit);
      if (chain.size() > 1) entry.others.push_back(std::move(chain));
    }
    table.entries.push_back(std::move(entry));
  }
  std::sort(table.entries.begin(), table.entries.end(),
            [](const HintEntry& a, const HintEntry& b) { return a.flags < b.flags; });
  table.seconds = seconds(started);

  // The same choice as a game would make it at run time: a search from one set of flags
  // over the graph of steps (set n stands for the endings), timed over every set.
  std::vector<std::vector<std::pair<std::uint32_t, int>>> out(n + 1);
  for (const auto& [key, exit] : exits)
    out[key.first].emplace_back(key.second == kEnd ? static_cast<std::uint32_t>(n) : key.second, exit.taps);
  const auto querying = std::chrono::steady_clock::now();
  std::vector<long> dist(n + 1);
  for (std::uint32_t from = 0; from < n; ++from) {
    std::fill(dist.begin(), dist.end(), -1);
    std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
    q.push({0, from});
    while (!q.empty()) {
      const auto [c, s] = q.top();
      q.pop();
      if (dist[s] >= 0) continue;
      dist[s] = c;
      if (s == n) break;
      for (const auto& [next, taps] : out[s])
        if (dist[next] < 0) q.push({c + taps, next});
    }
    // The search must agree with the table's choice.
    if (dist[n] != cost[from]) table.query_disagreements++;
  }
  table.query_ms = n ? seconds(querying) * 1000.0 / static_cast<double>(n) : 0;
  return table;
}

namespace {

// The progress flags a key is made of, in order: every flag a state holds but the selection.
std::vector<size_t> key_flags(const Room& room) {
  std::vector<size_t> out;
  for (size_t i : room.progress_flags()) {
    const bool selection = i >= static_cast<size_t>(game::select_item(1)) && i <= static_cast<size_t>(game::select_item(10));
    if (!selection) out.push_back(i);
  }
  return out;
}

}  // namespace

std::vector<std::string> named_steps(const HintTable& table, const Room& room) {
  std::vector<std::string> names;
  auto add = [&](const std::vector<HintStep>& chain) {
    for (const auto& step : chain) {
      const std::string name = step_name(room.moves()[static_cast<size_t>(step.move)]);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  };
  for (const auto& e : table.entries) {
    add(e.chain);
    for (const auto& other : e.others) add(other);
  }
  return names;
}

std::string to_json(const HintTable& table, const Room& room) {
  const auto flags = key_flags(room);
  auto names = named_steps(table, room);
  std::sort(names.begin(), names.end());
  auto index = [&](int move) {
    const std::string name = step_name(room.moves()[static_cast<size_t>(move)]);
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  std::string out = "{\n\"about\": \"Written by completability_check --write-hints: per set of progress flags, the next steps to the nearest ending.\",\n\"flags\": [";
  for (size_t k = 0; k < flags.size(); ++k) out += (k ? ", " : "") + std::to_string(flags[k]);
  out += "],\n\"steps\": [\n";
  for (size_t k = 0; k < names.size(); ++k) out += "  \"" + names[k] + "\"" + (k + 1 < names.size() ? ",\n" : "\n");
  out += "],\n\"sets\": [\n";
  for (size_t k = 0; k < table.entries.size(); ++k) {
    const HintEntry& e = table.entries[k];
    std::uint64_t key = 0;
    for (size_t b = 0; b < flags.size(); ++b)
      if (bit(e.flags, flags[b])) key |= 1ULL << b;
    char hex[24];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(key));
    out += "  [\"" + std::string(hex) + "\", " + std::to_string(e.taps);
    auto chain = [&](const std::vector<HintStep>& c) {
      out += ", [";
      for (size_t i = 0; i < c.size(); ++i) {
        out += (i ? ", [" : "[") + std::to_string(index(c[i].move));
        for (int v : c[i].views) out += ", " + std::to_string(v);
        out += "]";
      }
      out += "]";
    };
    chain(e.chain);
    for (const auto& other : e.others) chain(other);
    out += k + 1 < table.entries.size() ? "],\n" : "]\n";
  }
  out += "]\n}\n";
  return out;
}

HintCoverage coverage(const HintTable& table, const Room& room, const std::string& texts) {
  HintCoverage c;
  c.sets = table.sets;
  c.uncovered = table.sets - table.entries.size();
  const auto json = nlohmann::json::parse(texts, nullptr, false);
  const bool readable = !json.is_discarded() && json.is_object() && json.contains("steps") && json["steps"].is_object();
  if (!readable) c.missing.push_back("(the hint texts cannot be read)");
  auto has_text = [&](const std::string& step) {
    if (!readable || !json["steps"].contains(step)) return false;
    const auto& t = json["steps"][step];
    for (const char* lang : kHintLanguages) {
      if (!t.is_object() || !t.contains(lang) || !t[lang].is_array() || t[lang].size() != kHintLevels) return false;
      for (const auto& level : t[lang])
        if (!level.is_string() || level.get<std::string>().empty()) return false;
    }
    return true;
  };
  for (const auto& e : table.entries) {
    bool covered = true;
    auto check = [&](const std::vector<HintStep>& chain) {
      for (const auto& step : chain) {
        const std::string name = step_name(room.moves()[static_cast<size_t>(step.move)]);
        if (has_text(name)) continue;
        covered = false;
        if (readable && std::find(c.missing.begin(), c.missing.end(), name) == c.missing.end()) c.missing.push_back(name);
      }
    };
    check(e.chain);
    for (const auto& other : e.others) check(other);
    if (!covered) ++c.uncovered;
  }
  return c;
}

}  // namespace checker
