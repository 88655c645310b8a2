// The completability checker: every progress state reachable from a new game in the
// room scene, found by running the scene's own buttons on the game's own components.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "game/puzzles/lock_table.h"
#include "game/state/flag_stores.h"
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

// Flags 11..20: which item is selected.
constexpr std::uint64_t kSelectionBits = ((1ULL << 10) - 1) << 11;

struct FlagsHash {
  size_t operator()(const std::array<std::uint64_t, 2>& f) const {
    return std::hash<std::uint64_t>()(f[0] * 0x9e3779b97f4a7c15ULL ^ f[1]);
  }
};

struct StateHash {
  size_t operator()(const State& s) const {
    return FlagsHash()(s.flags) ^ (static_cast<size_t>(s.view) << 8) ^ static_cast<size_t>(s.page + 1);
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
  // Every call is a rule row, a fixed view or a fixed page of the room controller, and
  // what the rows schedule is too: the flags alone decide what it does, and it either
  // keeps the view (the page) or shows a fixed one.
  bool rows_only = false;
  // Rows only, and none tests or writes a selection flag: the same under every selection.
  bool selection_blind = false;
  engine::Component* lock = nullptr;
  std::vector<int> answer;
  int symbols = 0;
  std::vector<std::string> symbol_buttons;  // paths of B1..BN, for walkthroughs
};

struct Report {
  size_t states = 0;        // positions explored (flags + view + page) in the reachable macro states
  size_t flag_states = 0;   // distinct sets of progress flags, selection left out
  size_t macro_states = 0;  // nodes of the search: a flag set with the positions free moves join
  size_t keyed_apart = 0;   // of those, entered where the flag set's home position is not mutually reachable
  size_t transitions = 0;   // operations run
  size_t reused = 0;        // operations not run again: a rows-only button already run under the same flags
  bool complete = true;     // false: the limit of positions held stopped the search
  bool layered = false;     // the close-up pages were explored once for every view underneath
  std::string layer_check;  // why the pages had to be explored per view, if they did
  double seconds = 0;
  long peak_mb = 0;  // the process's peak resident memory when the search ended
  std::array<std::optional<std::vector<int>>, 4> shortest;  // per ending 1..3: move indices
  std::array<int, 4> progress_moves{};                       // per ending: operations that changed progress on it
  std::array<std::optional<State>, 4> ending_state;          // the state each way ends in
  std::vector<size_t> dead_ends;                             // state indices
  std::vector<std::string> never_offered, never_effective;   // operations
  std::vector<std::string> scheduled;                        // run by other operations, not by buttons
  std::vector<std::pair<size_t, size_t>> varying;            // (flag, flag sets holding it), most balanced first
  bool ok() const;  // complete, every ending reachable, no dead end
};

// The operations of the rule tables, the locks, the sequences and the endings, sorted by
// what the buttons that run them did: `offered` and `effective` say per button whether
// it was offered at a reachable position and whether it ever changed the state there.
struct OperationUse {
  std::vector<std::string> never_offered, never_effective;
  std::vector<std::string> scheduled;  // run by other operations' timers, not by buttons
};
OperationUse operation_use(const std::vector<Move>& moves, const std::vector<char>& offered,
                           const std::vector<char>& effective);

// The three lines of a report on what the operations did.
void print_operation_use(const std::vector<std::string>& never_offered, const std::vector<std::string>& never_effective,
                         const std::vector<std::string>& scheduled, std::ostream& out);

// A flag by its name where the room's rules know one; a state as a line.
std::string flag_name(size_t i);
std::string describe(const State& s);

class Explorer {
 public:
  Explorer();
  ~Explorer();
  Explorer(const Explorer&) = delete;
  Explorer& operator=(const Explorer&) = delete;

  // Empty on success, else why the room cannot be explored.
  std::string load(const std::filesystem::path& content_dir);
  // Why the close-up pages cannot be explored apart from the view underneath, checked on
  // the tables at load; empty when they can (each page move is still measured from two
  // views as it is first run).
  const std::string& layer_check() const { return layer_check_; }
  Report explore(size_t state_limit = 5'000'000);

  const std::vector<Move>& moves() const { return moves_; }
  // The position of a new game: every flag clear, the strip where the scene puts it,
  // no close-up open (however many searches have run since the load).
  State new_game() const;
  // The flags a state holds (items, pickups, world), in index order.
  const std::vector<size_t>& progress_flags() const { return progress_flags_; }
  // The moves offered at a view and page (-1: no close-up), in order.
  const std::vector<size_t>& offered_at(int view, int page);
  // Move `mi` run from `s` as its button runs it, with its timed steps taken as done. When
  // `watch` is given it holds the flags this run read first and the flags it wrote. An
  // ending's button must not be stepped: it ends the room.
  State step(const State& s, size_t mi, game::FlagWatch<game::kProgressFlagCount>* watch = nullptr);
  const State& state(size_t i) const { return states_[i]; }
  // The moves from a new game to state `i`: the fewest that change progress, then the
  // fewest free moves between them along that way.
  std::vector<int> path_to(size_t i);
  // A console script that plays `path` from the room's first frame.
  std::string script(const std::vector<int>& path) const;
  void print(const Report& report, std::ostream& out);

 private:
  struct Closure;
  struct Joined;
  struct Node;
  State read() const;
  void apply(const State& s);
  State run(const State& s, const Move& m, int* delayed_ran, bool watched = false);
  bool offered(const Move& m, const State& s) const;
  // The moves offered at a position (they depend on its view and page only), in order.
  const std::vector<size_t>& offered_at(const State& s);
  std::unique_ptr<Closure> close(const State& anchor, Report& report, const Joined* stop = nullptr);
  static std::shared_ptr<const Joined> joined_of(const Closure& c);
  Report explore_once(size_t state_limit);
  std::string check_layers() const;
  // The free moves from `from` to `to` within one flag set (shortest).
  std::vector<int> free_path(const State& from, const State& to);
  std::vector<int> path_to_node(int node);

  std::filesystem::path data_dir_;
  std::unique_ptr<platform::HeadlessPlatform> platform_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Object* rooms_ = nullptr;
  engine::Object* items_ = nullptr;
  std::vector<Move> moves_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<State> states_;     // per state index (a node's joined positions, or one position apart)
  std::vector<int> state_node_;   // the node each state index belongs to
  std::vector<int> delayed_after_;            // per move index: delayed calls seen after it (max)
  std::vector<size_t> progress_flags_;        // the indices a state holds
  State home_;                                // a new game, read at load
  State applied_;                             // what the store and strips hold now
  bool applied_valid_ = false;
  std::vector<char> effective_, offered_once_;
  std::unordered_map<std::uint32_t, std::vector<size_t>> offered_index_;  // (view, page) -> moves
  std::string layer_check_;   // from load
  bool layered_ = false;      // this search explores pages apart from the view underneath
  std::string layer_failure_; // a page move measured to depend on the view: searched again per view
};

}  // namespace checker
