// The completability checker: every progress state reachable from a new game in the
// room scene, found by running the scene's own buttons on the game's own components.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/puzzles/lock_table.h"
#include "platform/headless/headless_platform.h"

namespace checker {

// What a state is: the progress flags (items, pickups, world), the view shown and the
// close-up page (-1 closed).
struct State {
  std::array<std::uint64_t, 2> flags{};  // flags 0..127; no progress flag lies higher
  std::int16_t view = 1;
  std::int16_t page = -1;
  bool operator==(const State&) const = default;
};

struct StateHash {
  size_t operator()(const State& s) const {
    return std::hash<std::uint64_t>()(s.flags[0] * 0x9e3779b97f4a7c15ULL ^ s.flags[1]) ^
           (static_cast<size_t>(s.view) << 8) ^ static_cast<size_t>(s.page + 1);
  }
};

// One button of the room scene, as the player would tap it.
struct Move {
  std::string button;   // the object's path
  std::string ops;      // its operations, "MovesVesk.Idou07vesk" (joined by " + ")
  int view = 0;         // > 0: offered while this view is shown and no close-up is open
  int page = -2;        // >= 0: offered while this close-up page is open; -2: always
  int ending = 0;       // 1..3: the button finishes the game there
  engine::Object* owner = nullptr;
  std::vector<engine::Binding> bindings;
  // The bindings resolved once, as a tap resolves them: component and operation.
  std::vector<std::pair<engine::Component*, const engine::Operation*>> calls;
  std::vector<const engine::Operation*> push_ops;  // the lock's PushBotton1..N
  // A lock's answer button: the configured answer is entered on the symbol buttons
  // first, and the symbols are turned back to 0 afterwards.
  engine::Component* lock = nullptr;
  std::vector<int> answer;
  int symbols = 0;
  std::vector<std::string> symbol_buttons;  // paths of B1..BN, for walkthroughs
};

struct Report {
  size_t states = 0;
  size_t flag_states = 0;  // distinct sets of progress flags among them
  size_t transitions = 0;
  bool complete = true;    // false: the state limit stopped the search
  double seconds = 0;
  std::array<std::optional<std::vector<int>>, 4> shortest;  // per ending 1..3: move indices
  std::array<std::optional<State>, 4> ending_state;          // the state each shortest path ends in
  std::vector<size_t> dead_ends;                             // state indices
  std::vector<std::string> never_offered, never_effective;   // operations
  std::vector<std::string> scheduled;                        // run by other operations, not by buttons
  bool ok() const;  // complete, every ending reachable, no dead end
};

class Explorer {
 public:
  Explorer() = default;
  ~Explorer();
  Explorer(const Explorer&) = delete;
  Explorer& operator=(const Explorer&) = delete;

  // Empty on success, else why the room cannot be explored.
  std::string load(const std::filesystem::path& content_dir);
  Report explore(size_t state_limit = 5'000'000);

  const std::vector<Move>& moves() const { return moves_; }
  const State& state(size_t i) const { return states_[i]; }
  // The moves from a new game to state `i` (shortest).
  std::vector<int> path_to(size_t i) const;
  // A console script that plays `path` from the room's first frame.
  std::string script(const std::vector<int>& path) const;
  void print(const Report& report, std::ostream& out) const;

 private:
  State read() const;
  void apply(const State& s);
  State run(const State& s, const Move& m, int* delayed_ran);
  bool offered(const Move& m, const State& s) const;

  std::filesystem::path data_dir_;
  std::unique_ptr<platform::HeadlessPlatform> platform_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Object* rooms_ = nullptr;
  engine::Object* items_ = nullptr;
  std::vector<Move> moves_;
  std::vector<State> states_;
  std::vector<std::pair<int, int>> parent_;  // (state, move) that first reached each state
  std::vector<int> delayed_after_;            // per move index: delayed calls seen after it (max)
  std::vector<size_t> progress_flags_;        // the indices a state holds
  State applied_;                             // what the store and strips hold now
  bool applied_valid_ = false;
};

}  // namespace checker
