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

#include <sys/resource.h>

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

bool selection_flag(int n) { return n >= 11 && n <= 20; }

// Whether an operation is decided by the flags alone: a rule row of the room controller
// (whose timers run such operations too) or of the close-ups (which schedule nothing), a
// fixed view or page, or a slot of the item bar (which reads its slot's flags). `blind`
// turns false when it may test or write a selection flag.
bool flags_decide(const std::string& type, const std::string& op, bool& blind, int depth = 0) {
  if (depth > 8) return false;
  auto is_page = [&] {
    return std::find(game::items::kPages.begin(), game::items::kPages.end(), op) != game::items::kPages.end();
  };
  auto row = [&](const game::rules::Rule& rule, bool schedules) {
    for (const auto& c : rule.cases) {
      for (const auto& t : c.tests)
        if (selection_flag(static_cast<int>(t.flag))) blind = false;
      for (const auto& e : c.effects) {
        if ((e.what == game::rules::Do::SetFlag || e.what == game::rules::Do::ClearFlag) && selection_flag(e.n))
          blind = false;
        if (e.what != game::rules::Do::Schedule) continue;
        if (!schedules || !flags_decide(type, e.op ? e.op : "", blind, depth + 1)) return false;
      }
    }
    return true;
  };
  if (type == "MovesVesk") {
    const game::rules::Rule* rule = game::rules::find_rule(game::navigation::kMovementRules, op);
    if (!rule) rule = game::rules::find_rule(game::items::kItemRules, op);
    if (rule) return row(*rule, true);
    if (op.rfind("STAGE", 0) == 0) return op.size() > 5 && std::all_of(op.begin() + 5, op.end(), ::isdigit);
    return is_page();
  }
  if (type == "MoveAboutItemsVesk") {
    if (const auto* rule = game::rules::find_rule(game::items::kOpenRules, op)) return row(*rule, false);
    return is_page();
  }
  if (type == "ItemWakuVesk" && op.size() == 10 && op.rfind("ITEM", 0) == 0 && op.substr(6) == "waku") {
    blind = false;
    return true;
  }
  return false;
}

void classify(Move& m) {
  m.rows_only = m.selection_blind = false;
  if (m.lock || m.ending || m.bindings.empty()) return;
  bool blind = true;
  for (const auto& b : m.bindings)
    if (!flags_decide(b.type, b.op, blind)) return;
  m.rows_only = true;
  m.selection_blind = blind;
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

long peak_mb() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss / 1024;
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
          for (const auto& lock : game::puzzles::kLocks)
            if (lock.type == b.type) {
              auto answer = game::puzzles::lock_answer(engine_->settings(), lock);
              if (auto* a = std::get_if<std::vector<int>>(&answer)) m.answer = *a;
              m.symbols = lock.symbols;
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
  for (Move& m : moves_) classify(m);
  for (size_t i = 0; i < 128; ++i)
    if (progress_flag(i)) progress_flags_.push_back(i);
  layer_check_ = check_layers();
  // Where the scene puts the strip, read before any button has moved it.
  home_.view = static_cast<std::int16_t>(1 - steps(rooms_).value_or(0));
  home_.page = -1;
  return "";
}

// The close-up pages can be explored once for all views underneath when nothing a page
// offers or does reads the view. The rule rows test flags only, and show fixed views and
// pages; what their timers run must be rows or fixed views too. The components that are
// not rule rows (bar, locks, sequences, page operations) are measured instead, each page
// move from two views, when it is first run.
std::string Explorer::check_layers() const {
  for (const Move& m : moves_)
    if (m.page >= 0 && m.view > 0)
      return "button " + m.button + " lies on close-up page " + std::to_string(m.page) + " inside view " +
             std::to_string(m.view) + ": the page offers it over that view only";
  const auto* controller = engine::Registry::global().find("MovesVesk");
  auto tables = {std::span<const game::rules::Rule>(game::navigation::kMovementRules),
                 std::span<const game::rules::Rule>(game::items::kItemRules),
                 std::span<const game::rules::Rule>(game::items::kOpenRules)};
  for (auto table : tables)
    for (const auto& rule : table)
      for (const auto& c : rule.cases)
        for (const auto& e : c.effects) {
          if (e.what != game::rules::Do::Schedule) continue;
          std::string op = e.op ? e.op : "";
          bool row = game::rules::find_rule(game::navigation::kMovementRules, op) ||
                     game::rules::find_rule(game::items::kItemRules, op);
          bool stage = op.rfind("STAGE", 0) == 0 && controller && controller->find_op(op);
          if (!row && !stage)
            return std::string("row ") + rule.name + " schedules " + op + ", neither a rule row nor a fixed view";
        }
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
  applied_.flags = s.flags;
  rooms_->local_position = {-kStep * static_cast<float>(s.view - 1), 0, 0};
  items_->local_position = {s.page < 0 ? -kStep : kStep * static_cast<float>(s.page), 0, 0};
}

bool Explorer::offered(const Move& m, const State& s) const {
  // A close-up button inside a view's objects is there over that view only.
  if (m.page >= 0) return s.page == m.page && (m.view <= 0 || s.view == m.view);
  // A view's spots lie under the close-up when one is open.
  if (m.view > 0) return s.page < 0 && s.view == m.view;
  return true;
}

const std::vector<size_t>& Explorer::offered_at(const State& s) {
  const std::uint32_t key = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(s.view)) << 16) |
                            static_cast<std::uint16_t>(s.page + 1);
  auto [it, fresh] = offered_index_.try_emplace(key);
  if (fresh)
    for (size_t mi = 0; mi < moves_.size(); ++mi)
      if (offered(moves_[mi], s)) it->second.push_back(mi);
  return it->second;
}

State Explorer::run(const State& s, const Move& m, int* delayed_ran, bool watched) {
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
  if (watched) game::veskFlagManager::Instance()->flags.watch(nullptr);
  applied_ = read();
  return applied_;
}

State Explorer::step(const State& s, size_t mi, game::FlagWatch<game::kProgressFlagCount>* watch) {
  auto* store = game::veskFlagManager::Instance();
  apply(s);
  if (watch) {
    watch->clear();
    store->flags.watch(watch);
  }
  int delayed = 0;
  State after = run(s, moves_[mi], &delayed, watch != nullptr);
  delayed_after_[mi] = std::max(delayed_after_[mi], delayed);
  return after;
}

State Explorer::new_game() const { return home_; }

const std::vector<size_t>& Explorer::offered_at(int view, int page) {
  State s;
  s.view = static_cast<std::int16_t>(view);
  s.page = static_cast<std::int16_t>(page);
  return offered_at(s);
}

namespace {

std::array<std::uint64_t, 2> macro_of(const State& s) { return {s.flags[0] & ~kSelectionBits, s.flags[1]}; }

// A position within a flag set: the selection, the view and the page.
std::uint64_t position_key(const State& s) {
  return ((s.flags[0] & kSelectionBits) >> 11) | (static_cast<std::uint64_t>(static_cast<std::uint16_t>(s.view)) << 16) |
         (static_cast<std::uint64_t>(static_cast<std::uint16_t>(s.page + 1)) << 32);
}


}  // namespace

// The positions reachable from an anchor by free moves (those that change only the view,
// the page and the selection), with what the other moves do from each of them. Explored
// in layers, a position with a close-up open is a page node: its selection and page (view
// -1), with the set of views underneath it that were reached. Its moves are run once, as
// they do the same over every view underneath; each either keeps the view underneath or
// shows a view of its own.
struct Explorer::Closure {
  std::vector<State> positions;          // [0] is the anchor, or the page node holding it
  std::vector<std::bitset<256>> under;   // per page node: the views underneath reached
  struct Edge {
    int to;     // a position; -1: the close-up closes onto the view underneath (`onto`)
    int view;   // from a page node to a page node: 0 keeps the view underneath, else shows it;
                // from a view to a page node: the view underneath
    State onto;
  };
  std::vector<std::vector<Edge>> free;
  std::vector<std::vector<std::pair<int, int>>> fan;  // per page node: (view underneath, position closed onto)
  struct Effect {
    int at;
    int move;
    State next;
    bool keeps_view = false;  // from a page node: `next` is shown over each view underneath
  };
  std::vector<Effect> effects;
  std::vector<std::pair<int, int>> endings;  // (position, move)
  // Free moves out of the closure into positions joined with the flag set's home node:
  // from a position (over view `view` underneath, 0: over every view underneath) to `to`.
  struct Exit {
    int at;
    int view;
    State to;
  };
  std::vector<Exit> exits;
  std::vector<char> joined;                  // the position and the anchor reach each other
  std::vector<std::bitset<256>> under_joined;
  size_t count = 0;                          // positions, each view underneath counted
  bool page_node(size_t i) const { return positions[i].view < 0; }
  State concrete(size_t i, int view) const {
    State s = positions[i];
    if (s.view < 0) s.view = static_cast<std::int16_t>(view);
    return s;
  }
  int first_under(size_t i) const {
    for (int v = 0; v < 256; ++v)
      if (under[i][static_cast<size_t>(v)]) return v;
    return 0;
  }
};

// Which positions are joined with a node's anchor, looked up for a way in.
struct Explorer::Joined {
  std::vector<std::uint64_t> keys;  // sorted keys of joined view positions
  std::unordered_map<std::uint64_t, std::bitset<256>> pages;  // page node key -> joined views underneath
  bool holds(const State& s) const {
    if (s.page < 0 || pages.empty()) {
      if (std::binary_search(keys.begin(), keys.end(), position_key(s))) return true;
      if (s.page < 0) return false;
    }
    State node = s;
    node.view = -1;
    auto it = pages.find(position_key(node));
    return it != pages.end() && s.view >= 0 && s.view < 256 && it->second[static_cast<size_t>(s.view)];
  }
};

// A node of the search: a flag set and an anchor position, standing for every position
// that the anchor and it reach from each other by free moves.
struct Explorer::Node {
  State anchor;
  bool live = false;  // reached from a new game (a home probed for a merge may not be)
  int parent = -1, move = -1;
  State from, entry;  // where in the parent the move ran, and where it arrived here
  int state = -1;     // its state index once live
  std::shared_ptr<const Joined> joined;
  // A node apart from its flag set's home: what the home joins, where its search stops.
  std::shared_ptr<const Joined> stop;
  std::unique_ptr<Closure> closure;  // held from exploring until its moves are resolved
};

Explorer::Explorer() = default;

Explorer::~Explorer() {
  engine_.reset();
  platform_.reset();
  std::error_code ec;
  if (!data_dir_.empty()) std::filesystem::remove_all(data_dir_, ec);
}

std::unique_ptr<Explorer::Closure> Explorer::close(const State& anchor, Report& report, const Joined* stop) {
  auto c = std::make_unique<Closure>();
  // Joined with the home node: the home node holds it and all it reaches.
  auto stops = [&](const State& s) { return stop && stop->holds(s); };
  std::unordered_map<State, int, StateHash> local;
  std::vector<char> ran;
  std::vector<std::bitset<256>> spread;  // per page node: views underneath already passed on
  std::deque<int> todo;
  auto index_of = [&](const State& s) {
    auto [it, fresh] = local.emplace(s, static_cast<int>(c->positions.size()));
    if (fresh) {
      c->positions.push_back(s);
      c->under.emplace_back();
      spread.emplace_back();
      c->free.emplace_back();
      c->fan.emplace_back();
      ran.push_back(0);
      todo.push_back(it->second);
    }
    return it->second;
  };
  auto node_of = [](State s) {
    s.view = -1;
    return s;
  };
  auto add_under = [&](int y, int view) {
    if (view < 1 || view > 255) {
      layer_failure_ = "a close-up opened over view " + std::to_string(view) + ", outside the views";
      return;
    }
    if (!c->under[static_cast<size_t>(y)][static_cast<size_t>(view)]) {
      c->under[static_cast<size_t>(y)][static_cast<size_t>(view)] = 1;
      todo.push_back(y);
    }
  };
  const bool layered = layered_;
  if (layered && anchor.page >= 0) add_under(index_of(node_of(anchor)), anchor.view);
  else index_of(anchor);
  const auto flags = macro_of(anchor);
  // What a rows-only button did under a selection (the flags, as the rest are fixed here):
  // the flags after it, and the view and page it shows (-1, -2: kept). Measured by running
  // it from two positions that differ in view and page.
  struct Outcome {
    std::array<std::uint64_t, 2> flags;
    std::int16_t view, page;
  };
  std::unordered_map<std::uint64_t, Outcome> outcomes;
  auto run_view_move = [&](const State& s, size_t mi, int* delayed) {
    const Move& m = moves_[mi];
    if (!m.rows_only) {
      ++report.transitions;
      return run(s, m, delayed);
    }
    const std::uint64_t sel = s.flags[0] & kSelectionBits;
    const std::uint64_t key = (static_cast<std::uint64_t>(mi) << 16) | (m.selection_blind ? 0 : sel >> 11);
    if (auto it = outcomes.find(key); it != outcomes.end()) {
      ++report.reused;
      State next = s;
      next.flags = it->second.flags;
      if (m.selection_blind) next.flags[0] = (next.flags[0] & ~kSelectionBits) | sel;
      if (it->second.view >= 0) next.view = it->second.view;
      if (it->second.page >= -1) next.page = it->second.page;
      return next;
    }
    State next = run(s, m, delayed);
    State other = s;
    other.view = static_cast<std::int16_t>(s.view == 1 ? 2 : 1);
    other.page = static_cast<std::int16_t>(s.page < 0 ? 0 : -1);
    int ignored = 0;
    const State n2 = run(other, m, &ignored);
    report.transitions += 2;
    Outcome o{next.flags, -1, -2};
    // A button blind to the selection keeps it, whatever it is.
    bool same = n2.flags == next.flags && (!m.selection_blind || (next.flags[0] & kSelectionBits) == sel);
    if (n2.view == other.view && next.view == s.view) o.view = -1;
    else if (n2.view == next.view) o.view = next.view;
    else same = false;
    if (n2.page == other.page && next.page == s.page) o.page = -2;
    else if (n2.page == next.page) o.page = next.page;
    else same = false;
    if (same) outcomes.emplace(key, o);
    return next;
  };
  auto ending_at = [&](size_t mi, int at) {
    effective_[mi] = 1;
    c->endings.emplace_back(at, static_cast<int>(mi));
  };
  while (!todo.empty() && layer_failure_.empty()) {
    const int i = todo.front();
    todo.pop_front();
    const size_t iu = static_cast<size_t>(i);
    if (!c->page_node(iu)) {
      if (ran[iu]) continue;
      ran[iu] = 1;
      const State s = c->positions[iu];
      for (size_t mi : offered_at(s)) {
        const Move& m = moves_[mi];
        offered_once_[mi] = 1;
        if (m.ending) {
          ending_at(mi, i);
          continue;
        }
        int delayed = 0;
        State next = run_view_move(s, mi, &delayed);
        delayed_after_[mi] = std::max(delayed_after_[mi], delayed);
        if (next == s) continue;
        effective_[mi] = 1;
        if (macro_of(next) != flags) {
          c->effects.push_back({i, static_cast<int>(mi), next});
        } else if (stops(next)) {
          c->exits.push_back({i, 0, next});
        } else if (layered && next.page >= 0) {
          int y = index_of(node_of(next));
          add_under(y, next.view);
          c->free[iu].push_back({y, next.view, {}});
        } else {
          int j = index_of(next);
          c->free[iu].push_back({j, 0, {}});
        }
      }
      continue;
    }
    if (!ran[iu]) {
      // The page's moves, run over two views underneath: they must do the same over both,
      // apart from keeping the view underneath where they keep it.
      ran[iu] = 1;
      const int v1 = c->first_under(iu), v2 = v1 == 1 ? 2 : 1;
      const State s1 = c->concrete(iu, v1), s2 = c->concrete(iu, v2);
      for (size_t mi = 0; mi < moves_.size(); ++mi) {
        const Move& m = moves_[mi];
        if (offered(m, s1) != offered(m, s2)) {
          layer_failure_ = "button " + m.button + " on page " + std::to_string(s1.page) + " is offered over view " +
                           std::to_string(offered(m, s1) ? v1 : v2) + " only";
          break;
        }
        if (!offered(m, s1)) continue;
        offered_once_[mi] = 1;
        if (m.ending) {
          ending_at(mi, i);
          continue;
        }
        int delayed = 0;
        State n1 = run(s1, m, &delayed);
        delayed_after_[mi] = std::max(delayed_after_[mi], delayed);
        State n2 = run(s2, m, &delayed);
        report.transitions += 2;
        int shows = -1;  // 0: keeps the view underneath
        if (n1.flags == n2.flags && n1.page == n2.page) {
          if (n1.view == v1 && n2.view == v2) shows = 0;
          else if (n1.view == n2.view) shows = n1.view;
        }
        if (shows < 0) {
          layer_failure_ = "button " + m.button + " (" + m.ops + ") on page " + std::to_string(s1.page) +
                           " does differently over view " + std::to_string(v1) + " and view " + std::to_string(v2);
          break;
        }
        if (shows == 0 && n1 == s1) continue;
        effective_[mi] = 1;
        if (macro_of(n1) != flags) {
          c->effects.push_back({i, static_cast<int>(mi), n1, shows == 0});
        } else if (shows && stops(n1)) {
          c->exits.push_back({i, 0, n1});
        } else if (n1.page >= 0) {
          int y = index_of(node_of(n1));
          if (shows) add_under(y, shows);
          c->free[iu].push_back({y, shows, {}});
        } else if (shows) {
          c->free[iu].push_back({index_of(n1), shows, {}});
        } else {
          c->free[iu].push_back({-1, 0, n1});
        }
      }
    }
    // The views underneath that are new here go on along the moves that keep them.
    const std::bitset<256> fresh = c->under[iu] & ~spread[iu];
    if (fresh.none()) continue;
    spread[iu] |= fresh;
    const auto edges = c->free[iu];  // index_of may grow the lists
    for (const auto& e : edges) {
      if (e.to >= 0) {
        if (!c->page_node(static_cast<size_t>(e.to)) || e.view != 0) continue;
        std::bitset<256> gain = fresh & ~c->under[static_cast<size_t>(e.to)];
        for (int v = 1; stop && gain.any() && v < 256; ++v)
          if (gain[static_cast<size_t>(v)] && stops(c->concrete(static_cast<size_t>(e.to), v))) {
            gain[static_cast<size_t>(v)] = 0;
            c->exits.push_back({i, v, c->concrete(static_cast<size_t>(e.to), v)});
          }
        if (gain.any()) {
          c->under[static_cast<size_t>(e.to)] |= gain;
          todo.push_back(e.to);
        }
        continue;
      }
      for (int v = static_cast<int>(fresh._Find_first()); v < 256; v = static_cast<int>(fresh._Find_next(static_cast<size_t>(v))))
        if (fresh[static_cast<size_t>(v)]) {
          State onto = e.onto;
          onto.view = static_cast<std::int16_t>(v);
          if (stops(onto)) {
            c->exits.push_back({i, v, onto});
            continue;
          }
          int j = index_of(onto);
          c->fan[iu].emplace_back(v, j);
        }
    }
  }
  for (size_t i = 0; i < c->positions.size(); ++i) c->count += c->page_node(i) ? c->under[i].count() : 1;

  // Which positions reach the anchor again: backwards from it over the free moves.
  const size_t n = c->positions.size();
  std::vector<std::vector<std::pair<int, int>>> back(n);      // (position, its free edge) leading here
  std::vector<std::vector<std::pair<int, int>>> fan_back(n);  // (page node, view underneath) closing onto it
  for (size_t i = 0; i < n; ++i) {
    for (size_t k = 0; k < c->free[i].size(); ++k)
      if (const int to = c->free[i][k].to; to >= 0)
        back[static_cast<size_t>(to)].emplace_back(static_cast<int>(i), static_cast<int>(k));
    for (const auto& [v, j] : c->fan[i]) fan_back[static_cast<size_t>(j)].emplace_back(static_cast<int>(i), v);
  }
  c->joined.assign(n, 0);
  c->under_joined.assign(n, {});
  if (c->page_node(0)) c->under_joined[0][static_cast<size_t>(anchor.view)] = 1;
  else c->joined[0] = 1;
  // What the joined views of an edge's target give its source; true when the source
  // gained. The joined views only grow, so each edge is looked at when its target gains.
  auto reaches = [&](size_t i, const Closure::Edge& e) {
    const size_t t = static_cast<size_t>(e.to);
    if (!c->page_node(i)) {
      if (c->joined[i]) return false;
      if (!(c->page_node(t) ? c->under_joined[t][static_cast<size_t>(e.view)] : c->joined[t])) return false;
      c->joined[i] = 1;
      return true;
    }
    std::bitset<256> got = c->under_joined[i];
    if (!c->page_node(t)) got |= c->joined[t] ? c->under[i] : std::bitset<256>{};
    else if (e.view == 0) got |= c->under_joined[t] & c->under[i];
    else if (c->under_joined[t][static_cast<size_t>(e.view)]) got = c->under[i];
    if (got == c->under_joined[i]) return false;
    c->under_joined[i] = got;
    return true;
  };
  std::vector<int> again{0};
  while (!again.empty()) {
    int j = again.back();
    again.pop_back();
    for (const auto& [p, k] : back[static_cast<size_t>(j)])
      if (reaches(static_cast<size_t>(p), c->free[static_cast<size_t>(p)][static_cast<size_t>(k)])) again.push_back(p);
    // The views closing onto joined positions are joined with them.
    if (c->page_node(static_cast<size_t>(j)) || !c->joined[static_cast<size_t>(j)]) continue;
    for (const auto& [p, v] : fan_back[static_cast<size_t>(j)]) {
      auto& got = c->under_joined[static_cast<size_t>(p)];
      if (!got[static_cast<size_t>(v)]) {
        got[static_cast<size_t>(v)] = 1;
        again.push_back(p);
      }
    }
  }
  // Where every position is joined with the anchor the free moves stay inside one state:
  // they are not held while the node waits in the queue.
  bool all_joined = true;
  for (size_t i = 0; i < n && all_joined; ++i)
    all_joined = c->page_node(i) ? c->under_joined[i] == c->under[i] : c->joined[i] != 0;
  if (all_joined) {
    std::vector<std::vector<Closure::Edge>>(n).swap(c->free);
    std::vector<std::vector<std::pair<int, int>>>(n).swap(c->fan);
  }
  return c;
}

std::shared_ptr<const Explorer::Joined> Explorer::joined_of(const Closure& c) {
  auto j = std::make_shared<Joined>();
  for (size_t i = 0; i < c.positions.size(); ++i) {
    if (c.page_node(i)) {
      if (c.under_joined[i].any()) j->pages.emplace(position_key(c.positions[i]), c.under_joined[i]);
    } else if (c.joined[i]) {
      j->keys.push_back(position_key(c.positions[i]));
    }
  }
  std::sort(j->keys.begin(), j->keys.end());
  return j;
}

Report Explorer::explore(size_t state_limit) {
  layer_failure_.clear();
  layered_ = layer_check_.empty();
  Report report = explore_once(state_limit);
  if (!layer_failure_.empty()) {
    // Measured to depend on the view underneath: every position is searched on its own.
    std::string why = layer_failure_;
    layer_failure_.clear();
    layered_ = false;
    report = explore_once(state_limit);
    report.layer_check = why;
  } else if (!layered_) {
    report.layer_check = layer_check_;
  }
  report.layered = layered_;
  return report;
}

Report Explorer::explore_once(size_t state_limit) {
  auto started = std::chrono::steady_clock::now();
  Report report;
  effective_.assign(moves_.size(), 0);
  offered_once_.assign(moves_.size(), 0);
  nodes_.clear();
  states_.clear();
  state_node_.clear();
  const State home = new_game();
  auto home_at = [&](std::array<std::uint64_t, 2> flags) {
    State s = home;
    s.flags = flags;
    return s;
  };

  std::unordered_map<std::array<std::uint64_t, 2>, int, FlagsHash> homes;  // flag set -> its home node
  std::unordered_map<State, int, StateHash> apart;                          // nodes anchored elsewhere
  std::vector<std::vector<int>> succ;   // per state index: successor state indices
  std::vector<char> finishes;
  std::deque<int> queue;
  std::array<std::optional<std::tuple<int, State, int>>, 4> first_end;  // (node, position, move)
  std::array<int, 4> end_state{-1, -1, -1, -1};

  size_t traced = 0;
  size_t stored = 0;  // positions held, a page node once for all views underneath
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
    if (!node.closure) node.closure = close(node.anchor, report, node.stop.get());
    report.states += node.closure->count;
    stored += node.closure->positions.size();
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
      nodes_.back()->joined = joined_of(*c);
      nodes_.back()->closure = std::move(c);
    }
    int n = h->second;
    if (!nodes_[static_cast<size_t>(n)]->joined->holds(entry)) {
      // Probed only: its positions are explored again should a way in ever join it.
      if (!nodes_[static_cast<size_t>(n)]->live) nodes_[static_cast<size_t>(n)]->closure.reset();
      auto [a, fresh_apart] = apart.emplace(entry, static_cast<int>(nodes_.size()));
      if (fresh_apart) {
        nodes_.push_back(std::make_unique<Node>());
        nodes_.back()->anchor = entry;
        nodes_.back()->stop = nodes_[static_cast<size_t>(n)]->joined;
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
    nodes_[0]->joined = joined_of(*nodes_[0]->closure);
    make_live(0, -1, -1, home, home);
  }
  while (!queue.empty() && layer_failure_.empty()) {
    if (stored >= state_limit) {
      report.complete = false;
      break;
    }
    int n = queue.front();
    queue.pop_front();
    if (std::getenv("CHECKER_TRACE") && (++traced % 2000) == 0) {
      size_t held = 0, held_pos = 0, apart_page = 0, apart_view = 0, live = 0;
      for (const auto& np : nodes_) {
        if (np->closure) { ++held; held_pos += np->closure->positions.size(); }
        if (np->live) { ++live; if (np->anchor != home_at(macro_of(np->anchor))) (np->anchor.page >= 0 ? apart_page : apart_view)++; }
      }
      struct rusage ru; getrusage(RUSAGE_SELF, &ru);
      std::fprintf(stderr, "trace: popped %zu nodes %zu live %zu homes %zu apart(page %zu view %zu) queue %zu held %zu (%zu pos) stored %zu states %zu ops %zu rss %ld MB\n",
                   traced, nodes_.size(), live, homes.size(), apart_page, apart_view, queue.size(), held, held_pos, stored, states_.size(), report.transitions, ru.ru_maxrss / 1024);
    }
    std::unique_ptr<Closure> c = std::move(nodes_[static_cast<size_t>(n)]->closure);
    // The positions that cannot get back to the anchor are states of their own.
    const int home_state = nodes_[static_cast<size_t>(n)]->state;
    const size_t count = c->positions.size();
    if (std::getenv("CHECKER_TRACE") && traced % 500 == 1) {
      size_t jv = 0, nv = 0, pn = 0, pj = 0, pu = 0;
      for (size_t i = 0; i < count; ++i) {
        if (!c->page_node(i)) (c->joined[i] ? jv : nv)++;
        else { ++pn; pu += c->under[i].count(); pj += c->under_joined[i].count(); }
      }
      std::fprintf(stderr, "node %d %s anchor view %d page %d: views joined %zu apart %zu, pages %zu under %zu joined %zu effects %zu\n", n,
                   nodes_[static_cast<size_t>(n)]->anchor == home_at(macro_of(nodes_[static_cast<size_t>(n)]->anchor)) ? "home" : "apart",
                   c->positions[0].view, c->positions[0].page, jv, nv, pn, pu, pj, c->effects.size());
    }
    std::vector<int> state_of(count, home_state);
    std::vector<std::vector<int>> page_state(count);  // per page node with views apart: per view underneath
    for (size_t i = 0; i < count; ++i) {
      if (!c->page_node(i)) {
        if (!c->joined[i]) state_of[i] = new_state(c->positions[i], n);
        continue;
      }
      if ((c->under[i] & ~c->under_joined[i]).none()) continue;
      page_state[i].assign(256, home_state);
      for (int v = static_cast<int>(c->under[i]._Find_first()); v < 256; v = static_cast<int>(c->under[i]._Find_next(static_cast<size_t>(v))))
        if (c->under[i][static_cast<size_t>(v)] && !c->under_joined[i][static_cast<size_t>(v)])
          page_state[i][static_cast<size_t>(v)] = new_state(c->concrete(i, v), n);
    }
    auto st = [&](size_t i, int v) { return page_state[i].empty() ? state_of[i] : page_state[i][static_cast<size_t>(v)]; };
    auto edge = [&](int from, int to) {
      if (from != to) succ[static_cast<size_t>(from)].push_back(to);
    };
    for (size_t i = 0; i < count; ++i) {
      if (!c->page_node(i)) {
        for (const auto& e : c->free[i]) {
          size_t t = static_cast<size_t>(e.to);
          edge(state_of[i], c->page_node(t) ? st(t, e.view) : state_of[t]);
        }
        continue;
      }
      for (const auto& e : c->free[i]) {
        if (e.to < 0) continue;
        size_t t = static_cast<size_t>(e.to);
        const bool keeps = c->page_node(t) && e.view == 0;
        if (page_state[i].empty() && (!keeps || page_state[t].empty())) {
          edge(home_state, keeps ? home_state : c->page_node(t) ? st(t, e.view) : state_of[t]);
          continue;
        }
        for (int v = static_cast<int>(c->under[i]._Find_first()); v < 256; v = static_cast<int>(c->under[i]._Find_next(static_cast<size_t>(v))))
          if (c->under[i][static_cast<size_t>(v)])
            edge(st(i, v), keeps ? st(t, v) : c->page_node(t) ? st(t, e.view) : state_of[t]);
      }
      for (const auto& [v, j] : c->fan[i]) edge(st(i, v), state_of[static_cast<size_t>(j)]);
    }
    for (const auto& x : c->exits) {
      // Into the home node of this flag set, live from here if no way reached it before.
      const int h = homes.at(macro_of(x.to));
      if (!nodes_[static_cast<size_t>(h)]->live) make_live(h, n, -1, x.to, x.to);
      const int hs = nodes_[static_cast<size_t>(h)]->state;
      const size_t a = static_cast<size_t>(x.at);
      if (!c->page_node(a)) {
        edge(state_of[a], hs);
      } else if (x.view) {
        edge(st(a, x.view), hs);
      } else {
        for (int v = static_cast<int>(c->under[a]._Find_first()); v < 256; v = static_cast<int>(c->under[a]._Find_next(static_cast<size_t>(v))))
          if (c->under[a][static_cast<size_t>(v)]) edge(st(a, v), hs);
      }
    }
    for (const auto& [at, mi] : c->endings) {
      const size_t a = static_cast<size_t>(at);
      const int v0 = c->page_node(a) ? c->first_under(a) : 0;
      if (c->page_node(a)) {
        for (int v = static_cast<int>(c->under[a]._Find_first()); v < 256; v = static_cast<int>(c->under[a]._Find_next(static_cast<size_t>(v))))
          if (c->under[a][static_cast<size_t>(v)]) finishes[static_cast<size_t>(st(a, v))] = 1;
      } else {
        finishes[static_cast<size_t>(state_of[a])] = 1;
      }
      int e = moves_[static_cast<size_t>(mi)].ending;
      if (!first_end[e]) {
        first_end[e] = std::make_tuple(n, c->concrete(a, v0), mi);
        end_state[e] = c->page_node(a) ? st(a, v0) : state_of[a];
      }
    }
    std::unordered_map<State, int, StateHash> resolved;
    auto effect = [&](const State& next, int from_state, int move, const State& from) {
      auto it = resolved.find(next);
      int t = it != resolved.end() ? it->second : target(next, n, move, from);
      resolved.emplace(next, t);
      succ[static_cast<size_t>(from_state)].push_back(t);
    };
    for (const auto& e : c->effects) {
      const size_t a = static_cast<size_t>(e.at);
      if (!c->page_node(a)) {
        effect(e.next, state_of[a], e.move, c->positions[a]);
        continue;
      }
      for (int v = static_cast<int>(c->under[a]._Find_first()); v < 256; v = static_cast<int>(c->under[a]._Find_next(static_cast<size_t>(v))))
        if (c->under[a][static_cast<size_t>(v)]) {
          State next = e.next;
          if (e.keeps_view) next.view = static_cast<std::int16_t>(v);
          effect(next, st(a, v), e.move, c->concrete(a, v));
        }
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
        if (nodes_[static_cast<size_t>(k)]->move >= 0) ++report.progress_moves[e];
      ++report.progress_moves[e];
      path.insert(path.end(), tail.begin(), tail.end());
      path.push_back(mi);
      report.shortest[e] = path;
      report.ending_state[e] = at;
    }
  if (!report.complete) {
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report.peak_mb = peak_mb();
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

  auto use = operation_use(moves_, offered_once_, effective_);
  report.never_offered = std::move(use.never_offered);
  report.never_effective = std::move(use.never_effective);
  report.scheduled = std::move(use.scheduled);
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report.peak_mb = peak_mb();
  return report;
}

OperationUse operation_use(const std::vector<Move>& moves, const std::vector<char>& offered,
                           const std::vector<char>& effective) {
  OperationUse use;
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
      use.scheduled.push_back(op);
      continue;
    }
    bool was_offered = false, did = false;
    for (size_t mi = 0; mi < moves.size(); ++mi)
      for (const auto& b : moves[mi].bindings)
        if (b.type + "." + b.op == op) {
          was_offered = was_offered || offered[mi];
          did = did || effective[mi];
        }
    if (!was_offered) use.never_offered.push_back(op);
    else if (!did) use.never_effective.push_back(op);
  }
  return use;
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
    for (size_t mi : offered_at(s)) {
      const Move& m = moves_[mi];
      if (m.ending) continue;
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
  if (node.move >= 0) path.push_back(node.move);  // else entered by that free move from an apart node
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

void Explorer::print(const Report& r, std::ostream& out) {
  out << "completability: " << moves_.size() << " buttons, " << r.macro_states << " macro states (" << r.flag_states
      << " sets of progress flags, " << r.keyed_apart << " entered apart from their home position), " << r.states
      << " positions explored, " << r.transitions << " operations run (" << r.reused << " more known from a run under the same flags), " << r.seconds << " s, peak memory " << r.peak_mb << " MB\n";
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
  print_operation_use(r.never_offered, r.never_effective, r.scheduled, out);
  out << (r.ok() ? "completable: yes" : "completable: NO") << "\n";
}

void print_operation_use(const std::vector<std::string>& never_offered, const std::vector<std::string>& never_effective,
                         const std::vector<std::string>& scheduled, std::ostream& out) {
  auto line = [&](const char* what, const std::vector<std::string>& ops) {
    out << what << ": " << ops.size();
    for (const auto& op : ops) out << " " << op;
    out << "\n";
  };
  line("operations never offered by a reachable button", never_offered);
  line("operations offered but never changing the state", never_effective);
  line("operations run by other operations' timers", scheduled);
}

}  // namespace checker
