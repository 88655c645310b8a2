// The completability checker's search.
#include "tools/checker/explorer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <random>
#include <set>
#include <sstream>
#include <unordered_map>

#include "game/items/actions_table.h"
#include "game/items/open_table.h"
#include "game/puzzles/lock_answers.h"
#include "game/puzzles/sequence_table.h"
#include "game/rooms/navigation_table.h"
#include "game/state/audio_manager.h"
#include "game/state/flag_stores.h"

namespace checker {

namespace {

constexpr float kStep = 2500.0f;

// The components whose operations make up the game's progress; buttons of the shell
// (windows, music, sharing) change no progress flag and are left out.
bool progress_type(const std::string& type) {
  static const std::set<std::string> kTypes = {"MovesVesk", "ItemWakuVesk", "MoveAboutItemsVesk", "VeskAmime1",
                                               "VeskAmime2"};
  if (kTypes.count(type)) return true;
  for (const auto& lock : game::puzzles::kLocks)
    if (lock.type == type) return true;
  return false;
}

// Operations of progress components that touch only sound or the save file.
bool outside_progress(const std::string& type, const std::string& op) {
  return type == "MovesVesk" && (op == "Save" || op == "MizuPlay" || op == "MizuStop");
}

bool progress_flag(size_t i) {
  auto g = game::group_of(i);
  return g == game::FlagGroup::Item || g == game::FlagGroup::Pickup || g == game::FlagGroup::World;
}

std::optional<long> steps(const engine::Object* strip) {
  double k = strip->local_position.x / kStep;
  if (std::fabs(k - std::round(k)) > 1e-3) return std::nullopt;
  return std::lround(k);
}

}  // namespace

bool Report::ok() const {
  if (!complete) return false;
  for (int e = 1; e <= 3; ++e)
    if (!shortest[e]) return false;
  return dead_ends.empty();
}

std::string Explorer::load(const std::filesystem::path& content_dir) {
  data_dir_ = std::filesystem::temp_directory_path() /
              ("completability-" + std::to_string(std::random_device{}()) + std::to_string(::getpid()));
  std::filesystem::create_directories(data_dir_ / "cache");
  platform::HeadlessOptions options;
  options.data_dir = data_dir_;
  platform_ = std::make_unique<platform::HeadlessPlatform>(options);
  engine_ = std::make_unique<engine::Engine>(*platform_, content_dir);
  if (auto err = engine_->load_scene_now("veskroom1"); !err.empty()) return err;
  engine_->frame();
  rooms_ = engine_->find("PanelRooms");
  items_ = engine_->find("PanelItems");
  if (!rooms_ || !items_) return "the room scene has no PanelRooms or no PanelItems";
  if (!game::veskFlagManager::Instance()) return "the room scene has no flag store";
  // The search plays millions of operations: no sound effects are recorded meanwhile.
  if (auto* audio = game::veskAudioManager::Instance()) audio->se = false;

  std::string error;
  std::function<void(engine::Object&, int, int)> walk = [&](engine::Object& o, int view, int page) {
    if (!o.active_self()) return;
    if (o.parent() == rooms_ && o.name().rfind("View", 0) == 0) view = std::stoi(o.name().substr(4));
    if (o.parent() == items_) {
      // Page k lies at -2500 k on the strip.
      double k = -o.local_position.x / kStep;
      page = static_cast<int>(std::lround(k));
    }
    if (o.button && o.button->interactable) {
      Move m;
      m.button = o.path();
      m.view = view;
      m.page = page;
      m.owner = &o;
      bool lock_symbol = false;
      for (const auto& b : o.button->on_click) {
        if (!progress_type(b.type) || outside_progress(b.type, b.op)) continue;
        if (b.op.rfind("PushBotton", 0) == 0) lock_symbol = true;
        if (b.type == "MovesVesk" && b.op.rfind("GameEnding", 0) == 0) m.ending = b.op.back() - '0';
        m.ops += (m.ops.empty() ? "" : " + ") + b.type + "." + b.op;
        m.bindings.push_back(b);
        if (b.op == "AnswerButton") {
          engine::Object* target = b.object_path.empty() ? &o : engine_->find(b.object_path);
          m.lock = target ? target->get_component(b.type) : nullptr;
          for (const auto& spec : game::puzzles::kLocks)
            if (spec.type == b.type) {
              auto answer = game::puzzles::lock_answer(engine_->settings(), spec);
              if (auto* a = std::get_if<std::vector<int>>(&answer)) m.answer = *a;
              m.symbols = spec.symbols;
            }
          if (target)
            for (size_t i = 1; i <= m.answer.size(); ++i) m.symbol_buttons.push_back(target->path() + "/B" + std::to_string(i));
        }
      }
      if (!m.bindings.empty() && !lock_symbol) {
        for (const auto& b : m.bindings) {
          engine::Object* target = b.object_path.empty() ? &o : engine_->find(b.object_path);
          engine::Component* c = target ? target->get_component(b.type) : nullptr;
          const engine::Operation* op = c ? c->type().find_op(b.op) : nullptr;
          if (!op || op->arg != engine::ArgKind::None) {
            error = "button " + o.path() + ": cannot run " + b.type + "." + b.op;
            return;
          }
          m.calls.emplace_back(c, op);
        }
        for (size_t i = 1; m.lock && i <= m.answer.size(); ++i)
          m.push_ops.push_back(m.lock->type().find_op("PushBotton" + std::to_string(i)));
        moves_.push_back(std::move(m));
      }
    }
    for (const auto& c : o.children()) walk(*c, view, page);
  };
  for (const auto& root : engine_->roots()) walk(*root, 0, -2);
  if (!error.empty()) return error;
  delayed_after_.assign(moves_.size(), 0);
  for (size_t i = 0; i < 128; ++i)
    if (progress_flag(i)) progress_flags_.push_back(i);
  return "";
}

State Explorer::read() const {
  State s;
  auto* store = game::veskFlagManager::Instance();
  for (size_t i : progress_flags_)
    if (store->flags.at(i)) s.flags[i / 64] |= (1ULL << (i % 64));
  auto v = steps(rooms_);
  s.view = static_cast<std::int16_t>(v ? 1 - *v : 0);
  auto p = steps(items_);
  s.page = static_cast<std::int16_t>(p ? (*p < 0 ? -1 : *p) : -1);
  return s;
}

void Explorer::apply(const State& s) {
  auto* store = game::veskFlagManager::Instance();
  // Only the flags that differ from what the store holds are written.
  if (!applied_valid_) {
    store->flags.clear();
    applied_ = State{};
    applied_valid_ = true;
  }
  for (size_t w = 0; w < 2; ++w)
    for (std::uint64_t diff = s.flags[w] ^ applied_.flags[w]; diff; diff &= diff - 1) {
      size_t i = w * 64 + static_cast<size_t>(__builtin_ctzll(diff));
      store->flags.put(i, (s.flags[w] >> (i % 64)) & 1);
    }
  rooms_->local_position = {-kStep * static_cast<float>(s.view - 1), 0, 0};
  items_->local_position = {s.page < 0 ? -kStep : kStep * static_cast<float>(s.page), 0, 0};
}

bool Explorer::offered(const Move& m, const State& s) const {
  if (m.page >= 0) return s.page == m.page;
  // A view's spots lie under the close-up when one is open.
  if (m.view > 0) return s.page < 0 && s.view == m.view;
  return true;
}

State Explorer::run(const State& s, const Move& m, int* delayed_ran) {
  apply(s);
  auto push = [&](size_t i, int times) {
    for (int k = 0; k < times; ++k) m.push_ops[i]->run(*m.lock, 0);
  };
  if (m.lock)
    for (size_t i = 0; i < m.answer.size(); ++i) push(i, m.answer[i]);
  // In the order the button runs them, each through the registry's operation.
  for (const auto& [component, op] : m.calls)
    if (component->alive()) op->run(*component, 0);
  // Timed steps (a sequence's last view, a delayed view change) are taken as done.
  *delayed_ran = engine_->run_all_delayed();
  if (m.lock)
    for (size_t i = 0; i < m.answer.size(); ++i) push(i, (m.symbols - m.answer[i]) % m.symbols);
  applied_ = read();
  return applied_;
}

namespace {

constexpr std::uint64_t kSelectionBits = ((1ULL << 10) - 1) << 11;  // flags 11..20

std::array<std::uint64_t, 2> macro_of(const State& s) { return {s.flags[0] & ~kSelectionBits, s.flags[1]}; }

struct MacroHash {
  size_t operator()(const std::array<std::uint64_t, 2>& f) const {
    return std::hash<std::uint64_t>()(f[0] * 0x9e3779b97f4a7c15ULL ^ f[1]);
  }
};

// A position within a flag set: the selection, the view and the page.
std::uint64_t position_key(const State& s) {
  return ((s.flags[0] & kSelectionBits) >> 11) | (static_cast<std::uint64_t>(static_cast<std::uint16_t>(s.view)) << 16) |
         (static_cast<std::uint64_t>(static_cast<std::uint16_t>(s.page + 1)) << 32);
}

bool in_sorted(const std::vector<std::uint64_t>& keys, std::uint64_t k) {
  return std::binary_search(keys.begin(), keys.end(), k);
}

}  // namespace

// The positions reachable from an anchor by free moves (those that change only the view,
// the page and the selection), with what the other moves do from each of them.
struct Explorer::Closure {
  std::vector<State> positions;  // [0] is the anchor
  std::vector<std::vector<int>> free;
  struct Effect {
    int at;
    int move;
    State next;
  };
  std::vector<Effect> effects;
  std::vector<std::pair<int, int>> endings;  // (position, move)
  std::vector<char> joined;                  // the position and the anchor reach each other
  std::vector<std::uint64_t> joined_keys;    // sorted
};

// A node of the search: a flag set and an anchor position, standing for every position
// that the anchor and it reach from each other by free moves.
struct Explorer::Node {
  State anchor;
  bool live = false;  // reached from a new game (a home probed for a merge may not be)
  int parent = -1, move = -1;
  State from, entry;  // where in the parent the move ran, and where it arrived here
  int state = -1;     // its state index once live
  std::vector<std::uint64_t> joined_keys;
  std::unique_ptr<Closure> closure;  // held from exploring until its moves are resolved
};

Explorer::Explorer() = default;

Explorer::~Explorer() {
  engine_.reset();
  platform_.reset();
  std::error_code ec;
  if (!data_dir_.empty()) std::filesystem::remove_all(data_dir_, ec);
}

std::unique_ptr<Explorer::Closure> Explorer::close(const State& anchor, Report& report) {
  auto c = std::make_unique<Closure>();
  std::unordered_map<State, int, StateHash> local;
  c->positions.push_back(anchor);
  local[anchor] = 0;
  const auto flags = macro_of(anchor);
  for (size_t i = 0; i < c->positions.size(); ++i) {
    const State s = c->positions[i];
    c->free.emplace_back();
    for (size_t mi = 0; mi < moves_.size(); ++mi) {
      const Move& m = moves_[mi];
      if (!offered(m, s)) continue;
      offered_once_[mi] = 1;
      if (m.ending) {
        effective_[mi] = 1;
        c->endings.emplace_back(static_cast<int>(i), static_cast<int>(mi));
        continue;
      }
      int delayed = 0;
      State next = run(s, m, &delayed);
      delayed_after_[mi] = std::max(delayed_after_[mi], delayed);
      ++report.transitions;
      if (next == s) continue;
      effective_[mi] = 1;
      if (macro_of(next) != flags) {
        c->effects.push_back({static_cast<int>(i), static_cast<int>(mi), next});
        continue;
      }
      auto [it, fresh] = local.emplace(next, static_cast<int>(c->positions.size()));
      if (fresh) c->positions.push_back(next);
      c->free[i].push_back(it->second);
    }
  }
  // Which positions reach the anchor again: backwards from it over the free moves.
  std::vector<std::vector<int>> back(c->positions.size());
  for (size_t i = 0; i < c->free.size(); ++i)
    for (int j : c->free[i]) back[static_cast<size_t>(j)].push_back(static_cast<int>(i));
  c->joined.assign(c->positions.size(), 0);
  c->joined[0] = 1;
  std::vector<int> todo{0};
  while (!todo.empty()) {
    int j = todo.back();
    todo.pop_back();
    for (int p : back[static_cast<size_t>(j)])
      if (!c->joined[static_cast<size_t>(p)]) {
        c->joined[static_cast<size_t>(p)] = 1;
        todo.push_back(p);
      }
  }
  for (size_t i = 0; i < c->positions.size(); ++i)
    if (c->joined[i]) c->joined_keys.push_back(position_key(c->positions[i]));
  std::sort(c->joined_keys.begin(), c->joined_keys.end());
  return c;
}

Report Explorer::explore(size_t state_limit) {
  auto started = std::chrono::steady_clock::now();
  Report report;
  effective_.assign(moves_.size(), 0);
  offered_once_.assign(moves_.size(), 0);
  nodes_.clear();
  states_.clear();
  state_node_.clear();
  // A new game: every flag clear, the strip where the scene puts it, no close-up.
  State home;
  home.view = static_cast<std::int16_t>(1 - steps(rooms_).value_or(0));
  home.page = -1;
  auto home_at = [&](std::array<std::uint64_t, 2> flags) {
    State s = home;
    s.flags = flags;
    return s;
  };

  std::unordered_map<std::array<std::uint64_t, 2>, int, MacroHash> homes;  // flag set -> its home node
  std::unordered_map<State, int, StateHash> apart;                          // nodes anchored elsewhere
  std::vector<std::vector<int>> succ;   // per state index: successor state indices
  std::vector<char> finishes;
  std::deque<int> queue;
  std::array<std::optional<std::tuple<int, State, int>>, 4> first_end;  // (node, position, move)
  std::array<int, 4> end_state{-1, -1, -1, -1};

  auto new_state = [&](const State& s, int node) {
    states_.push_back(s);
    state_node_.push_back(node);
    succ.emplace_back();
    finishes.push_back(0);
    return static_cast<int>(states_.size() - 1);
  };
  auto make_live = [&](int n, int parent, int move, const State& from, const State& entry) {
    Node& node = *nodes_[static_cast<size_t>(n)];
    node.live = true;
    node.parent = parent;
    node.move = move;
    node.from = from;
    node.entry = entry;
    if (!node.closure) node.closure = close(node.anchor, report);
    report.states += node.closure->positions.size();
    node.state = new_state(node.anchor, n);
    queue.push_back(n);
  };
  // The node an operation that changed progress arrives in.
  auto target = [&](const State& entry, int parent, int move, const State& from) {
    auto flags = macro_of(entry);
    auto [h, fresh] = homes.emplace(flags, static_cast<int>(nodes_.size()));
    if (fresh) {
      nodes_.push_back(std::make_unique<Node>());
      nodes_.back()->anchor = home_at(flags);
      auto c = close(nodes_.back()->anchor, report);
      nodes_.back()->joined_keys = c->joined_keys;
      nodes_.back()->closure = std::move(c);
    }
    int n = h->second;
    if (!in_sorted(nodes_[static_cast<size_t>(n)]->joined_keys, position_key(entry))) {
      // Probed only: its positions are explored again should a way in ever join it.
      if (!nodes_[static_cast<size_t>(n)]->live) nodes_[static_cast<size_t>(n)]->closure.reset();
      auto [a, fresh_apart] = apart.emplace(entry, static_cast<int>(nodes_.size()));
      if (fresh_apart) {
        nodes_.push_back(std::make_unique<Node>());
        nodes_.back()->anchor = entry;
      }
      n = a->second;
    }
    if (!nodes_[static_cast<size_t>(n)]->live) make_live(n, parent, move, from, entry);
    return nodes_[static_cast<size_t>(n)]->state;
  };

  {
    homes.emplace(macro_of(home), 0);
    nodes_.push_back(std::make_unique<Node>());
    nodes_[0]->anchor = home;
    nodes_[0]->closure = close(home, report);
    nodes_[0]->joined_keys = nodes_[0]->closure->joined_keys;
    make_live(0, -1, -1, home, home);
  }
  while (!queue.empty()) {
    if (report.states >= state_limit) {
      report.complete = false;
      break;
    }
    int n = queue.front();
    queue.pop_front();
    std::unique_ptr<Closure> c = std::move(nodes_[static_cast<size_t>(n)]->closure);
    // The positions that cannot get back to the anchor are states of their own.
    std::vector<int> state_of(c->positions.size(), nodes_[static_cast<size_t>(n)]->state);
    for (size_t i = 0; i < c->positions.size(); ++i)
      if (!c->joined[i]) state_of[i] = new_state(c->positions[i], n);
    for (size_t i = 0; i < c->positions.size(); ++i)
      for (int j : c->free[i])
        if (state_of[static_cast<size_t>(j)] != state_of[i])
          succ[static_cast<size_t>(state_of[i])].push_back(state_of[static_cast<size_t>(j)]);
    for (const auto& [at, mi] : c->endings) {
      finishes[static_cast<size_t>(state_of[static_cast<size_t>(at)])] = 1;
      int e = moves_[static_cast<size_t>(mi)].ending;
      if (!first_end[e]) {
        first_end[e] = std::make_tuple(n, c->positions[static_cast<size_t>(at)], mi);
        end_state[e] = state_of[static_cast<size_t>(at)];
      }
    }
    std::unordered_map<State, int, StateHash> resolved;
    for (const auto& e : c->effects) {
      auto it = resolved.find(e.next);
      int t = it != resolved.end() ? it->second : target(e.next, n, e.move, c->positions[static_cast<size_t>(e.at)]);
      resolved.emplace(e.next, t);
      succ[static_cast<size_t>(state_of[static_cast<size_t>(e.at)])].push_back(t);
    }
  }
  {
    std::set<std::array<std::uint64_t, 2>> flag_sets;
    for (const auto& np : nodes_)
      if (const Node& node = *np; node.live) {
        ++report.macro_states;
        flag_sets.insert(macro_of(node.anchor));
        if (node.anchor != home_at(macro_of(node.anchor))) ++report.keyed_apart;
      }
    report.flag_states = flag_sets.size();
    // The flags that split the flag sets most evenly are what makes them many.
    std::vector<size_t> count(128, 0);
    for (const auto& f : flag_sets)
      for (size_t i = 0; i < 128; ++i)
        if ((f[i / 64] >> (i % 64)) & 1) ++count[i];
    for (size_t i = 0; i < 128; ++i)
      if (count[i] > 0 && count[i] < flag_sets.size()) report.varying.emplace_back(i, count[i]);
    auto balance = [&](const std::pair<size_t, size_t>& v) {
      return std::min(v.second, flag_sets.size() - v.second);
    };
    std::stable_sort(report.varying.begin(), report.varying.end(),
                     [&](const auto& x, const auto& y) { return balance(x) > balance(y); });
  }
  for (int e = 1; e <= 3; ++e)
    if (first_end[e]) {
      const auto& [n, at, mi] = *first_end[e];
      auto path = path_to_node(n);
      auto tail = free_path(nodes_[static_cast<size_t>(n)]->entry, at);
      report.progress_moves[e] = 0;
      for (int k = n; nodes_[static_cast<size_t>(k)]->parent >= 0; k = nodes_[static_cast<size_t>(k)]->parent)
        ++report.progress_moves[e];
      ++report.progress_moves[e];
      path.insert(path.end(), tail.begin(), tail.end());
      path.push_back(mi);
      report.shortest[e] = path;
      report.ending_state[e] = at;
    }
  if (!report.complete) {
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
  }

  // Which states can still finish: walk the edges backwards from those with an ending.
  std::vector<std::vector<int>> pred(states_.size());
  for (size_t k = 0; k < succ.size(); ++k)
    for (int j : succ[k]) pred[static_cast<size_t>(j)].push_back(static_cast<int>(k));
  std::vector<char> can_finish(states_.size(), 0);
  std::deque<int> todo;
  for (size_t k = 0; k < states_.size(); ++k)
    if (finishes[k]) {
      can_finish[k] = 1;
      todo.push_back(static_cast<int>(k));
    }
  while (!todo.empty()) {
    int j = todo.front();
    todo.pop_front();
    for (int p : pred[static_cast<size_t>(j)])
      if (!can_finish[static_cast<size_t>(p)]) {
        can_finish[static_cast<size_t>(p)] = 1;
        todo.push_back(p);
      }
  }
  for (size_t k = 0; k < states_.size(); ++k)
    if (!can_finish[k]) report.dead_ends.push_back(k);

  // Operations of the rule tables, the locks, the sequences and the endings.
  std::vector<std::string> all;
  std::set<std::string> scheduled;
  auto tables = {std::span<const game::rules::Rule>(game::navigation::kMovementRules),
                 std::span<const game::rules::Rule>(game::items::kItemRules)};
  for (auto table : tables)
    for (const auto& rule : table) {
      all.push_back(std::string("MovesVesk.") + rule.name);
      for (const auto& c : rule.cases)
        for (const auto& e : c.effects)
          if (e.what == game::rules::Do::Schedule) scheduled.insert(std::string("MovesVesk.") + e.op);
    }
  for (const auto& rule : game::items::kOpenRules) all.push_back(std::string("MoveAboutItemsVesk.") + rule.name);
  for (const auto& lock : game::puzzles::kLocks) all.push_back(std::string(lock.type) + ".AnswerButton");
  for (const auto& seq : game::puzzles::kSequences) all.push_back(std::string(seq.type) + "." + std::string(seq.trigger));
  for (int e = 1; e <= 3; ++e) all.push_back("MovesVesk.GameEnding" + std::to_string(e));
  for (const auto& op : all) {
    if (scheduled.count(op)) {
      report.scheduled.push_back(op);
      continue;
    }
    bool was_offered = false, did = false;
    for (size_t mi = 0; mi < moves_.size(); ++mi)
      for (const auto& b : moves_[mi].bindings)
        if (b.type + "." + b.op == op) {
          was_offered = was_offered || offered_once_[mi];
          did = did || effective_[mi];
        }
    if (!was_offered) report.never_offered.push_back(op);
    else if (!did) report.never_effective.push_back(op);
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

std::vector<int> Explorer::free_path(const State& from, const State& to) {
  if (from == to) return {};
  const auto flags = macro_of(from);
  std::unordered_map<State, std::pair<State, int>, StateHash> came;  // state -> (previous, move)
  std::deque<State> todo{from};
  came.emplace(from, std::make_pair(from, -1));
  while (!todo.empty()) {
    State s = todo.front();
    todo.pop_front();
    for (size_t mi = 0; mi < moves_.size(); ++mi) {
      const Move& m = moves_[mi];
      if (m.ending || !offered(m, s)) continue;
      int delayed = 0;
      State next = run(s, m, &delayed);
      if (macro_of(next) != flags || came.count(next)) continue;
      came.emplace(next, std::make_pair(s, static_cast<int>(mi)));
      if (next == to) {
        std::vector<int> path;
        for (State at = to; at != from; at = came.at(at).first) path.push_back(came.at(at).second);
        std::reverse(path.begin(), path.end());
        return path;
      }
      todo.push_back(next);
    }
  }
  return {};  // not reached: `to` lies in the closure of `from`
}

std::vector<int> Explorer::path_to_node(int n) {
  const Node& node = *nodes_[static_cast<size_t>(n)];
  if (node.parent < 0) return {};
  auto path = path_to_node(node.parent);
  auto free = free_path(nodes_[static_cast<size_t>(node.parent)]->entry, node.from);
  path.insert(path.end(), free.begin(), free.end());
  path.push_back(node.move);
  return path;
}

std::vector<int> Explorer::path_to(size_t i) {
  int n = state_node_[i];
  auto path = path_to_node(n);
  auto free = free_path(nodes_[static_cast<size_t>(n)]->entry, states_[i]);
  path.insert(path.end(), free.begin(), free.end());
  return path;
}

std::string Explorer::script(const std::vector<int>& path) const {
  std::ostringstream out;
  for (int mi : path) {
    const Move& m = moves_[static_cast<size_t>(mi)];
    out << "# " << m.ops << "\n";
    for (size_t i = 0; i < m.answer.size(); ++i)
      for (int k = 0; k < m.answer[i]; ++k) out << "tap " << m.symbol_buttons[i] << "\n";
    out << "tap " << m.button << "\n";
    // Timed steps run on the clock in play: wait for the longest one (8 s) to pass.
    if (delayed_after_[static_cast<size_t>(mi)] > 0) out << "wait 8.5\n";
  }
  return out.str();
}

namespace {

// Flags by name where the room's rules know them, else by number.
std::string flag_name(size_t i) {
  static const std::map<size_t, const char*> kNames = {
      {78, "PickedItem1"},   {79, "PickedItem1B"},    {80, "PickedItem2"},      {81, "PickedItem3"},
      {82, "PickedItem4"},   {83, "PickedItem5"},     {84, "PickedItem5B"},     {85, "PickedItem6"},
      {86, "PickedItem7"},   {87, "PickedItem8"},     {88, "PickedItem9"},      {89, "PickedItem9B"},
      {90, "PickedItem10"},  {104, "Item8Ready"},     {105, "Item6UsedOnItem9"}, {106, "Item5InItem10"},
      {107, "Item4Use1Done"}, {109, "Item1Use1Done"}, {110, "Item2Use1Done"},   {111, "Idou09Done"},
      {112, "Item9Use1Done"}, {113, "Item1Use2Done"}, {114, "Anime1Done"},      {115, "Box5Solved"},
      {116, "Anime2Done"},   {117, "Item9Use2Done"},  {118, "Item8Use1Done"},   {119, "Item1Use4Done"},
      {120, "Item5Use2Done"}, {121, "Item7Use1Done"}};
  std::string n = std::to_string(i);
  if (i >= 1 && i <= 10) return "HaveItem" + n;
  if (i >= 11 && i <= 20) return "SelectItem" + std::to_string(i - 10);
  if (i >= 21 && i <= 30) return "UsedItem" + std::to_string(i - 20);
  auto it = kNames.find(i);
  return it != kNames.end() ? std::string(it->second) + "(" + n + ")" : "flag " + n;
}

std::string describe(const State& s) {
  std::string out = "view " + std::to_string(s.view) + (s.page >= 0 ? ", page " + std::to_string(s.page) : "") + ", flags:";
  bool any = false;
  for (size_t i = 0; i < 128; ++i)
    if ((s.flags[i / 64] >> (i % 64)) & 1) {
      out += " " + flag_name(i);
      any = true;
    }
  return any ? out : out + " none";
}

}  // namespace

void Explorer::print(const Report& r, std::ostream& out) {
  out << "completability: " << moves_.size() << " buttons, " << r.macro_states << " macro states (" << r.flag_states
      << " sets of progress flags, " << r.keyed_apart << " entered apart from their home position), " << r.states
      << " positions explored, " << r.transitions << " operations run, " << r.seconds << " s\n";
  if (!r.varying.empty()) {
    out << "flags that split the flag sets most evenly:";
    for (size_t k = 0; k < std::min<size_t>(r.varying.size(), 8); ++k)
      out << " " << flag_name(r.varying[k].first) << " " << r.varying[k].second << "/" << r.flag_states;
    out << "\n";
  }
  if (!r.complete) {
    out << "INCOMPLETE: the search stopped at its limit of positions; no ending is shown unreachable and no state a "
           "dead end\n";
    for (int e = 1; e <= 3; ++e)
      if (r.shortest[e]) out << "ending " << e << ": reachable, " << r.shortest[e]->size() << " taps\n";
    return;
  }
  for (int e = 1; e <= 3; ++e) {
    if (!r.shortest[e]) {
      out << "ending " << e << ": NOT REACHABLE from a new game\n";
      continue;
    }
    out << "ending " << e << ": reachable, fewest operations changing progress " << r.progress_moves[e]
        << ", the way found takes " << r.shortest[e]->size() << " taps:";
    for (int mi : *r.shortest[e]) out << " " << moves_[static_cast<size_t>(mi)].ops;
    out << "\n";
  }
  out << "dead ends (states from which no ending can be reached): " << r.dead_ends.size() << "\n";
  for (size_t k = 0; k < std::min<size_t>(r.dead_ends.size(), 3); ++k) {
    out << "  " << describe(states_[r.dead_ends[k]]) << "\n    reached by:";
    for (int mi : path_to(r.dead_ends[k])) out << " " << moves_[static_cast<size_t>(mi)].ops;
    out << "\n";
  }
  out << "operations never offered by a reachable button: " << r.never_offered.size();
  for (const auto& op : r.never_offered) out << " " << op;
  out << "\noperations offered but never changing the state: " << r.never_effective.size();
  for (const auto& op : r.never_effective) out << " " << op;
  out << "\noperations run by other operations' timers: " << r.scheduled.size();
  for (const auto& op : r.scheduled) out << " " << op;
  out << "\n" << (r.ok() ? "completable: yes" : "completable: NO") << "\n";
}

}  // namespace checker
