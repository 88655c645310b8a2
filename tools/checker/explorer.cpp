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

Explorer::~Explorer() {
  engine_.reset();
  platform_.reset();
  std::error_code ec;
  if (!data_dir_.empty()) std::filesystem::remove_all(data_dir_, ec);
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

Report Explorer::explore(size_t state_limit) {
  auto started = std::chrono::steady_clock::now();
  Report report;
  // A new game: every flag clear, the strip where the scene puts it, no close-up.
  State start;
  start.view = static_cast<std::int16_t>(1 - steps(rooms_).value_or(0));
  start.page = -1;
  std::unordered_map<State, int, StateHash> index;
  states_ = {start};
  parent_ = {{-1, -1}};
  index[start] = 0;
  std::vector<int> edges;             // successors of state i: edges[offsets[i] .. offsets[i + 1])
  std::vector<size_t> offsets{0};
  std::vector<char> finishes(1, 0);
  std::vector<char> effective(moves_.size(), 0), offered_once(moves_.size(), 0);
  std::array<int, 4> first_end{-1, -1, -1, -1};
  std::array<int, 4> end_move{-1, -1, -1, -1};
  size_t i = 0;
  for (; i < states_.size(); ++i) {
    if (states_.size() >= state_limit) {
      report.complete = false;
      break;
    }
    const State s = states_[i];
    for (size_t mi = 0; mi < moves_.size(); ++mi) {
      const Move& m = moves_[mi];
      if (!offered(m, s)) continue;
      offered_once[mi] = 1;
      if (m.ending) {
        finishes[i] = 1;
        effective[mi] = 1;
        if (first_end[m.ending] < 0) {
          first_end[m.ending] = static_cast<int>(i);
          end_move[m.ending] = static_cast<int>(mi);
        }
        continue;
      }
      int delayed = 0;
      State next = run(s, m, &delayed);
      delayed_after_[mi] = std::max(delayed_after_[mi], delayed);
      ++report.transitions;
      if (next == s) continue;
      effective[mi] = 1;
      auto [it, fresh] = index.emplace(next, static_cast<int>(states_.size()));
      if (fresh) {
        states_.push_back(next);
        parent_.emplace_back(static_cast<int>(i), static_cast<int>(mi));
        finishes.push_back(0);
      }
      edges.push_back(it->second);
    }
    offsets.push_back(edges.size());
  }
  report.states = states_.size();
  {
    std::set<std::array<std::uint64_t, 2>> flag_sets;
    for (const auto& st : states_) flag_sets.insert(st.flags);
    report.flag_states = flag_sets.size();
  }
  // Ways found to each ending; the first found is the shortest, since states are taken in
  // the order they were reached.
  for (int e = 1; e <= 3; ++e)
    if (first_end[e] >= 0) {
      auto path = path_to(static_cast<size_t>(first_end[e]));
      path.push_back(end_move[e]);
      report.shortest[e] = path;
      report.ending_state[e] = states_[static_cast<size_t>(first_end[e])];
    }
  if (!report.complete) {
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
  }

  // Which states can still finish: walk the edges backwards from those with an ending.
  // Predecessors in the same packed form.
  std::vector<size_t> in_offsets(states_.size() + 1, 0);
  for (int j : edges) ++in_offsets[static_cast<size_t>(j) + 1];
  for (size_t k = 0; k < states_.size(); ++k) in_offsets[k + 1] += in_offsets[k];
  std::vector<int> in_edges(edges.size());
  {
    std::vector<size_t> fill(in_offsets.begin(), in_offsets.end() - 1);
    for (size_t k = 0; k < states_.size(); ++k)
      for (size_t e = offsets[k]; e < offsets[k + 1]; ++e) in_edges[fill[static_cast<size_t>(edges[e])]++] = static_cast<int>(k);
  }
  std::vector<char> can_finish(states_.size(), 0);
  std::deque<int> queue;
  for (size_t k = 0; k < states_.size(); ++k)
    if (finishes[k]) {
      can_finish[k] = 1;
      queue.push_back(static_cast<int>(k));
    }
  while (!queue.empty()) {
    int j = queue.front();
    queue.pop_front();
    for (size_t e = in_offsets[static_cast<size_t>(j)]; e < in_offsets[static_cast<size_t>(j) + 1]; ++e) {
      int p = in_edges[e];
      if (!can_finish[static_cast<size_t>(p)]) {
        can_finish[static_cast<size_t>(p)] = 1;
        queue.push_back(p);
      }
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
          was_offered = was_offered || offered_once[mi];
          did = did || effective[mi];
        }
    if (!was_offered) report.never_offered.push_back(op);
    else if (!did) report.never_effective.push_back(op);
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

std::vector<int> Explorer::path_to(size_t i) const {
  std::vector<int> path;
  for (int at = static_cast<int>(i); parent_[static_cast<size_t>(at)].first >= 0;
       at = parent_[static_cast<size_t>(at)].first)
    path.push_back(parent_[static_cast<size_t>(at)].second);
  std::reverse(path.begin(), path.end());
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

void Explorer::print(const Report& r, std::ostream& out) const {
  out << "completability: " << moves_.size() << " buttons, " << r.states << " states explored (" << r.flag_states
      << " sets of progress flags), " << r.transitions << " operations run, " << r.seconds << " s\n";
  if (!r.complete) {
    out << "INCOMPLETE: the search stopped at its limit of states; no ending is shown unreachable and no state a "
           "dead end\n";
    for (int e = 1; e <= 3; ++e)
      if (r.shortest[e]) out << "ending " << e << ": reachable, shortest " << r.shortest[e]->size() << " taps\n";
    return;
  }
  for (int e = 1; e <= 3; ++e) {
    if (!r.shortest[e]) {
      out << "ending " << e << ": NOT REACHABLE from a new game\n";
      continue;
    }
    out << "ending " << e << ": reachable, shortest " << r.shortest[e]->size() << " taps:";
    for (int mi : *r.shortest[e]) out << " " << moves_[static_cast<size_t>(mi)].ops;
    out << "\n";
  }
  out << "dead ends (states from which no ending can be reached): " << r.dead_ends.size() << "\n";
  for (size_t k = 0; k < std::min<size_t>(r.dead_ends.size(), 3); ++k) {
    out << "  reached by:";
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
