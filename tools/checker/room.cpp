// The room model of the checker: loading the room scene, finding its buttons, running one
// tap from a progress state, and writing taps as a console script.
#include "tools/checker/room.h"

#include <functional>
#include <random>
#include <set>
#include <sstream>

#include <unistd.h>

#include "game/puzzles/lock_answers.h"
#include "game/puzzles/lock_table.h"
#include "game/state/audio_manager.h"
#include "game/state/strips.h"
#include "tools/checker/room_files.h"

namespace checker {

namespace {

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

}  // namespace

Room::Room() = default;

Room::~Room() {
  engine_.reset();
  platform_.reset();
  std::error_code ec;
  if (!data_dir_.empty()) std::filesystem::remove_all(data_dir_, ec);
}

std::string Room::load(const std::filesystem::path& content_dir) {
  data_dir_ = std::filesystem::temp_directory_path() /
              ("completability-" + std::to_string(std::random_device{}()) + std::to_string(::getpid()));
  std::filesystem::create_directories(data_dir_ / "cache");
  platform::HeadlessOptions options;
  options.data_dir = data_dir_;
  platform_ = std::make_unique<platform::HeadlessPlatform>(options);
  RoomFiles files = read_room_files(content_dir);
  if (!files.error.empty()) return files.error;
  sources_ = std::move(files.sources);
  engine_ = std::make_unique<engine::Engine>(*platform_, content_dir, std::move(files.settings));
  if (auto err = engine_->load_scene_now(kRoomScene, files.scene); !err.empty()) return err;
  engine_->frame();
  rooms_ = engine_->scene().find("PanelRooms");
  items_ = engine_->scene().find("PanelItems");
  if (!rooms_ || !items_) return "the room scene has no PanelRooms or no PanelItems";
  if (!game::veskFlagManager::Instance(*engine_)) return "the room scene has no flag store";
  // The search plays millions of operations: no sound effects are recorded meanwhile.
  if (auto* audio = game::veskAudioManager::Instance(*engine_)) audio->se = false;

  std::string error;
  std::function<void(engine::Object&, int, int)> walk = [&](engine::Object& o, int view, int page) {
    if (!o.active_self()) return;
    if (o.parent() == rooms_ && o.name().rfind("View", 0) == 0) view = std::stoi(o.name().substr(4));
    // A page's object lies where the strip must be moved the other way to show it.
    if (o.parent() == items_) page = game::strips::page_at(-o.local_position.x).value_or(-1);
    if (o.button && o.button->interactable) {
      Move m;
      m.button = o.path();
      m.view = view;
      m.page = page;
      bool lock_symbol = false;
      for (const auto& b : o.button->on_click) {
        if (!progress_type(b.type) || outside_progress(b.type, b.op)) continue;
        if (b.op.rfind("PushBotton", 0) == 0) lock_symbol = true;
        if (b.type == "MovesVesk" && b.op.rfind("GameEnding", 0) == 0) m.ending = b.op.back() - '0';
        m.ops += (m.ops.empty() ? "" : " + ") + b.type + "." + b.op;
        m.bindings.push_back(b);
        if (b.op == "AnswerButton") {
          engine::Object* target = b.object_path.empty() ? &o : engine_->scene().find(b.object_path);
          m.lock = target ? target->get_component(b.type) : nullptr;
          for (const auto& lock : game::puzzles::kLocks)
            if (lock.type == b.type) {
              auto answer = game::puzzles::lock_answer(engine_->settings(), lock);
              if (auto* a = std::get_if<std::vector<int>>(&answer)) m.answer = *a;
              m.symbols = lock.symbols;
            }
          if (target)
            for (size_t i = 1; i <= m.answer.size(); ++i)
              m.symbol_buttons.push_back(target->path() + "/B" + std::to_string(i));
        }
      }
      if (!m.bindings.empty() && !lock_symbol) {
        for (const auto& b : m.bindings) {
          engine::Object* target = b.object_path.empty() ? &o : engine_->scene().find(b.object_path);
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
  for (const auto& root : engine_->scene().roots()) walk(*root, 0, -2);
  if (!error.empty()) return error;
  delayed_after_.assign(moves_.size(), 0);
  for (size_t i = 0; i < 128; ++i)
    if (progress_flag(i)) progress_flags_.push_back(i);
  // Where the scene puts the strip, read before any button has moved it.
  home_.view = static_cast<std::int16_t>(game::strips::view_at(rooms_->local_position.x).value_or(1));
  home_.page = -1;
  return "";
}

State Room::read() const {
  State s;
  auto* store = game::veskFlagManager::Instance(*engine_);
  for (size_t i : progress_flags_)
    if (store->flags.at(i)) set_bit(s.flags, i);
  // Between views: view 0, which no button is offered at.
  s.view = static_cast<std::int16_t>(game::strips::view_at(rooms_->local_position.x).value_or(0));
  s.page = static_cast<std::int16_t>(game::strips::page_at(items_->local_position.x).value_or(-1));
  return s;
}

void Room::apply(const State& s) {
  auto* store = game::veskFlagManager::Instance(*engine_);
  // Only the flags that differ from what the store holds are written.
  if (!applied_valid_) {
    store->flags.clear();
    applied_ = State{};
    applied_valid_ = true;
  }
  for (size_t w = 0; w < 2; ++w)
    for (std::uint64_t diff = s.flags[w] ^ applied_.flags[w]; diff; diff &= diff - 1) {
      size_t i = w * 64 + static_cast<size_t>(__builtin_ctzll(diff));
      store->flags.put(i, bit(s.flags, i));
    }
  applied_.flags = s.flags;
  game::strips::show_view(rooms_, s.view);
  if (s.page < 0)
    game::strips::close_pages(items_);
  else
    game::strips::show_page(items_, s.page);
}

const std::vector<size_t>& Room::offered_at(int view, int page) {
  const std::uint32_t key = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(view)) << 16) |
                            static_cast<std::uint16_t>(page + 1);
  auto [it, fresh] = offered_index_.try_emplace(key);
  if (fresh)
    for (size_t mi = 0; mi < moves_.size(); ++mi) {
      const Move& m = moves_[mi];
      // A close-up button inside a view's objects is there over that view only; a view's
      // spots lie under the close-up when one is open.
      const bool offered = m.page >= 0 ? page == m.page && (m.view <= 0 || view == m.view)
                           : m.view > 0 ? page < 0 && view == m.view
                                        : true;
      if (offered) it->second.push_back(mi);
    }
  return it->second;
}

State Room::step(const State& s, size_t mi, game::FlagWatch<game::kProgressFlagCount>* watch) {
  auto* store = game::veskFlagManager::Instance(*engine_);
  const Move& m = moves_[mi];
  apply(s);
  if (watch) {
    watch->clear();
    store->flags.watch(watch);
  }
  auto push = [&](size_t i, int times) {
    for (int k = 0; k < times; ++k) m.push_ops[i]->run(*m.lock, 0);
  };
  if (m.lock)
    for (size_t i = 0; i < m.answer.size(); ++i) push(i, m.answer[i]);
  // In the order the button runs them, each through the registry's operation.
  for (const auto& [component, op] : m.calls)
    if (component->alive()) op->run(*component, 0);
  // Timed steps (a sequence's last view, a delayed view change) are taken as done.
  delayed_after_[mi] = std::max(delayed_after_[mi], engine_->scheduler().run_all_delayed());
  if (m.lock)
    for (size_t i = 0; i < m.answer.size(); ++i) push(i, (m.symbols - m.answer[i]) % m.symbols);
  if (watch) store->flags.watch(nullptr);
  applied_ = read();
  return applied_;
}

std::string Room::script(const std::vector<int>& taps) const {
  std::ostringstream out;
  for (int mi : taps) {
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

}  // namespace checker
