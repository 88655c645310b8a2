// The game's hints along the three walkthroughs, against searches by taps on the room:
// at every milestone the hint names a step that starts a way to the nearest ending with
// the fewest taps, and once that step is done the hint names another. The table knows a
// close-up by the view under it, so a milestone with one open is taken with it closed.
#include <fstream>
#include <optional>
#include <queue>
#include <unordered_map>

#include <gtest/gtest.h>

#include "game/hints/hint_book.h"
#include "tools/checker/hint_table.h"
#include "tools/checker/tap_search.h"

namespace checker_tests {
namespace {

// A state's flags as the hint book reads a flag store.
struct FlagsOf {
  const checker::Bits& bits;
  bool at(size_t i) const { return i < 128 && checker::bit(bits, i); }
};

struct Milestone {
  std::string line;  // the expect line
  checker::State state;
};

class HintsAlongTheWalkthroughs : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new checker::Room;
    ASSERT_EQ(room_->load(CONTENT_DIR), "");
    book_ = new checker::RuleBook(*room_);
    hints_ = game::HintBook::load(CONTENT_DIR);
  }
  static void TearDownTestSuite() {
    delete book_;
    delete room_;
    hints_.reset();
  }

  static std::string hint_at(const checker::State& st) { return hints_->step(FlagsOf{st.flags}, st.view); }

  static bool ends(const checker::State& st, const checker::Move& m, int s, size_t mi) {
    return m.ending && book_->offered_over(mi, s, st.view);
  }

  // The states at the walkthrough's expect lines, played over the learned branches.
  static std::vector<Milestone> milestones(int ending) {
    std::unordered_map<std::string, size_t> by_button;
    for (size_t mi = 0; mi < room_->moves().size(); ++mi) by_button[room_->moves()[mi].button] = mi;
    std::ifstream in(std::string(CONTENT_DIR) + "/walkthroughs/ending" + std::to_string(ending) + ".txt");
    std::vector<Milestone> out;
    checker::State st = room_->new_game();
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("expect ", 0) == 0 && line.rfind("expect scene", 0) != 0) {
        checker::State closed = st;
        closed.page = -1;
        out.push_back({line, closed});
      }
      if (line.rfind("tap ", 0) != 0) continue;
      auto it = by_button.find(line.substr(4));
      if (it == by_button.end()) continue;  // the title's buttons and a lock's symbols
      const checker::Move& m = room_->moves()[it->second];
      if (m.ending) break;
      const int s = checker::slot(st.view, st.page);
      const auto& at = book_->moves_at(s);
      const size_t k = static_cast<size_t>(std::find(at.begin(), at.end(), it->second) - at.begin());
      EXPECT_LT(k, at.size()) << line << " is not offered at " << checker::describe(st);
      if (k == at.size()) break;
      st = book_->at(book_->branch(s, k, st)).after(st);
    }
    return out;
  }

  // The fewest taps from `from` to an ending, its own button counted.
  static long nearest_ending(const checker::State& from) {
    checker::TapSearch search(*book_, from);
    auto found = search.nearest(
        [&](const checker::State& st) {
          const int s = checker::slot(st.view, st.page);
          for (int e = 1; e <= 3; ++e) {
            const int mi = book_->ending_move(s, e);
            if (mi >= 0 && book_->offered_over(static_cast<size_t>(mi), s, st.view)) return true;
          }
          return false;
        },
        kLimit);
    return found ? static_cast<long>(found->second.size()) + 1 : -1;
  }

  // The fewest taps from `from` to an ending when no worthy step comes before `step`, and
  // the state just after `step` on such a way (none when the step is the ending's own).
  static std::pair<long, std::optional<checker::State>> nearest_ending_through(const checker::State& from, const std::string& step) {
    struct Node {
      checker::State st;
      bool done;
      std::uint32_t parent;
      int depth;
    };
    struct Key {
      checker::State st;
      bool done;
      bool operator==(const Key&) const = default;
    };
    struct KeyHash {
      size_t operator()(const Key& k) const { return checker::StateHash()(k.st) ^ k.done; }
    };
    std::vector<Node> nodes = {{from, false, 0, 0}};
    std::unordered_map<Key, std::uint32_t, KeyHash> seen = {{{from, false}, 0}};
    for (size_t i = 0; i < nodes.size() && nodes.size() < kLimit; ++i) {
      const Node n = nodes[i];
      const int s = checker::slot(n.st.view, n.st.page);
      const auto& at = book_->moves_at(s);
      for (size_t k = 0; k < at.size(); ++k) {
        const checker::Move& m = room_->moves()[at[k]];
        if (!book_->offered_over(at[k], s, n.st.view)) continue;
        const bool named = checker::step_name(m) == step;
        if (m.ending) {
          if (!n.done && !named) continue;
          if (!n.done) return {n.depth + 1, std::nullopt};
          // The state after the step: the first one on the way that has done it.
          size_t after = i;
          while (nodes[nodes[after].parent].done) after = nodes[after].parent;
          return {n.depth + 1, nodes[after].st};
        }
        const checker::Branch& b = book_->at(book_->branch(s, k, n.st));
        if (!b.inside) continue;
        const checker::State next = b.after(n.st);
        bool done = n.done;
        if (!done && checker::hint_worthy(m)) {
          if (!named || next == n.st) continue;
          done = true;
        }
        if (seen.try_emplace(Key{next, done}, static_cast<std::uint32_t>(nodes.size())).second)
          nodes.push_back({next, done, static_cast<std::uint32_t>(i), n.depth + 1});
      }
    }
    return {-1, std::nullopt};
  }

  static constexpr size_t kLimit = 40'000'000;
  static inline checker::Room* room_ = nullptr;
  static inline checker::RuleBook* book_ = nullptr;
  static inline std::shared_ptr<const game::HintBook> hints_;
};

class EachWalkthrough : public HintsAlongTheWalkthroughs, public testing::WithParamInterface<int> {};

TEST_P(EachWalkthrough, NamesAStepOnAShortestWayAndAnotherOnceItIsDone) {
  ASSERT_TRUE(hints_->error().empty()) << hints_->error();
  const auto marks = milestones(GetParam());
  ASSERT_GT(marks.size(), 5u);
  for (const Milestone& mark : marks) {
    SCOPED_TRACE(mark.line + " at " + checker::describe(mark.state));
    const std::string step = hint_at(mark.state);
    ASSERT_FALSE(step.empty()) << "no hint";
    EXPECT_FALSE(hints_->text(step, "en", game::kHintLevels - 1).empty()) << step << " has no answer text";
    const long fewest = nearest_ending(mark.state);
    ASSERT_GT(fewest, 0);
    const auto [through, after] = nearest_ending_through(mark.state, step);
    EXPECT_EQ(through, fewest) << step << " is not on a way with the fewest taps";
    if (through == fewest && after) EXPECT_NE(hint_at(*after), step) << "the hint stays on " << step << " once it is done";
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, EachWalkthrough, testing::Values(1, 2, 3));

}  // namespace
}  // namespace checker_tests
