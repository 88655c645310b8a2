// The room as the checker plays it: the room scene loaded on the game's own components,
// its buttons as the player would tap them, one tap run from any progress state, and a
// list of taps written as a console script.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "game/state/flag_stores.h"
#include "platform/headless/headless_platform.h"
#include "tools/checker/state.h"
#include "tools/checker/room_files.h"

namespace checker {

// One button of the room scene, as the player would tap it.
struct Move {
  std::string button;   // the object's path
  std::string ops;      // its operations, "MovesVesk.Idou07vesk" (joined by " + ")
  int view = 0;         // > 0: offered while this view is shown and no close-up is open
  int page = -2;        // >= 0: offered while this close-up page is open; -2: always
  int ending = 0;       // 1..3: the button finishes the game there
  std::vector<engine::Binding> bindings;
  // The bindings resolved once, as a tap resolves them: component and operation.
  std::vector<std::pair<engine::Component*, const engine::Operation*>> calls;
  // A lock's answer button: the configured answer is entered on the symbol buttons
  // first, and the symbols are turned back to 0 afterwards.
  engine::Component* lock = nullptr;
  std::vector<const engine::Operation*> push_ops;  // the lock's PushBotton1..N
  std::vector<int> answer;
  int symbols = 0;
  std::vector<std::string> symbol_buttons;  // paths of B1..BN, for walkthroughs
};

class Room {
 public:
  Room();
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  // Empty on success, else why the room cannot be played.
  std::string load(const std::filesystem::path& content_dir);

  const std::vector<Move>& moves() const { return moves_; }
  // The files the room was loaded from, with their digests.
  const std::vector<Source>& sources() const { return sources_; }
  // The position of a new game: every flag clear, the strip where the scene puts it,
  // no close-up open (however many searches have run since the load).
  State new_game() const { return home_; }
  // The flags a state holds (items, pickups, world), in index order.
  const std::vector<size_t>& progress_flags() const { return progress_flags_; }
  // The moves offered at a view and page (-1: no close-up), in order.
  const std::vector<size_t>& offered_at(int view, int page);
  // Move `mi` run from `s` as its button runs it, with its timed steps taken as done. When
  // `watch` is given it holds the flags this run read first and the flags it wrote. An
  // ending's button must not be stepped: it ends the room.
  State step(const State& s, size_t mi, game::FlagWatch<game::kProgressFlagCount>* watch = nullptr);
  // A console script that plays `taps` from the room's first frame.
  std::string script(const std::vector<int>& taps) const;

 private:
  State read() const;
  void apply(const State& s);

  std::filesystem::path data_dir_;
  std::unique_ptr<platform::HeadlessPlatform> platform_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Object* rooms_ = nullptr;
  engine::Object* items_ = nullptr;
  std::vector<Source> sources_;
  std::vector<Move> moves_;
  std::vector<int> delayed_after_;      // per move: delayed calls seen after it (max)
  std::vector<size_t> progress_flags_;  // the indices a state holds
  State home_;                          // a new game, read at load
  State applied_;                       // what the store and strips hold now
  bool applied_valid_ = false;
  std::unordered_map<std::uint32_t, std::vector<size_t>> offered_index_;  // (view, page) -> moves
};

}  // namespace checker
