// The branches of the room's buttons, learned on demand from the game's own components
// and kept per place they are offered at, for the searches to share. A run's outcome
// depends only on the flags it read before writing them, so it holds for every state that
// agrees with the run's on those flags: one run stands for all of them. The book notes
// where the searches took each branch and runs it again there at the end, to confirm it.
// A place (a slot) is a view with no close-up open, or a close-up page over any view:
// a page's buttons do the same over every view, so they are learned once for all.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <vector>

#include "game/state/strips.h"
#include "tools/checker/room.h"

namespace checker {

constexpr int kViews = game::strips::kViewCount + 1;  // 0 (the strip between views) and 1..210
constexpr int kPages = game::strips::kPageCount + 1;  // -1 (closed) and 0..40
constexpr int kSlots = kViews + kPages - 1;
using Views = std::bitset<256>;

inline int slot(int view, int page) { return page < 0 ? view : kViews + page; }
inline bool is_page(int s) { return s >= kViews; }
inline int page_of(int s) { return is_page(s) ? s - kViews : -1; }
inline bool valid(int view, int page) { return view >= 0 && view < kViews && page >= -1 && page < kPages - 1; }

// A learned branch of a button: where it is taken, what it writes, where it leads.
struct Branch {
  size_t move = 0;
  int slot = -1;        // where it was learned; -1 when it holds at every slot its button is offered
  Bits on{}, off{};     // taken where these flags are set and these clear (nothing else is read)
  Bits set{}, clear{};  // the flags it writes, by their value afterwards
  int view = 0;         // the position afterwards
  int page = -1;
  bool keep_view = false, keep_page = false;  // else it shows `view` / `page`
  bool inside = true;                         // false: it leads outside the room, and is not taken
  bool takes(const Bits& flags) const {
    for (size_t w = 0; w < 2; ++w)
      if ((flags[w] & on[w]) != on[w] || (flags[w] & off[w]) != 0) return false;
    return true;
  }
  bool reads_or_writes() const {
    for (size_t w = 0; w < 2; ++w)
      if (on[w] | off[w] | set[w] | clear[w]) return true;
    return false;
  }
  Bits flags_after(const Bits& flags) const {
    return {(flags[0] & ~clear[0]) | set[0], (flags[1] & ~clear[1]) | set[1]};
  }
  State after(const State& from) const {
    State s = from;
    s.flags = flags_after(from.flags);
    if (!keep_view) s.view = static_cast<std::int16_t>(view);
    if (!keep_page) s.page = static_cast<std::int16_t>(page);
    return s;
  }
};

// What running the learned branches again found.
struct Confirmation {
  size_t checked = 0;                 // runs
  size_t different = 0;               // of those, runs that did something else than learned
  std::vector<std::string> problems;  // the first few of those
};

class RuleBook {
 public:
  explicit RuleBook(Room& room);

  Room& room() { return room_; }
  const std::vector<Move>& moves() const { return room_.moves(); }
  // The buttons offered at slot s (at a page: over any view), in order.
  const std::vector<size_t>& moves_at(int s);
  // A button offered at more than one slot (the item bar) is learned once for all of them.
  bool general(size_t mi) const { return slots_of_[mi].size() > 1; }
  const std::vector<int>& slots_of(size_t mi) const { return slots_of_[mi]; }
  // A close-up button: the views it is offered over.
  const Views& views_under(size_t mi) const { return views_under_[mi]; }
  // Whether move mi, offered at slot s, is there at the state's view (under a close-up,
  // a page's button is offered over some views only).
  bool offered_over(size_t mi, int s, int view) const {
    return !is_page(s) || views_under_[mi].test(static_cast<size_t>(view));
  }
  // The ending button offered at slot s (1..3), or -1.
  int ending_move(int s, int ending);
  // The branches known of the k-th button at slot s.
  const std::vector<size_t>& branches_at(int s, size_t k) {
    const size_t mi = moves_at(s)[k];
    return general(mi) ? general_[mi] : places_[static_cast<size_t>(s)].branches[k];
  }
  // The known branch of the k-th button at slot s that `flags` take, or -1.
  long find(int s, size_t k, const Bits& flags) {
    for (size_t bi : branches_at(s, k))
      if (branches_[bi].takes(flags)) return static_cast<long>(bi);
    return -1;
  }
  // Runs the k-th button at slot s from `from` (at that slot, taking no known branch) and
  // keeps the branch it takes; its index. Not for an ending's button.
  size_t learn(int s, size_t k, const State& from);
  // The branch `from` takes at slot s, learned first if need be.
  size_t branch(int s, size_t k, const State& from) {
    long bi = find(s, k, from.flags);
    return bi >= 0 ? static_cast<size_t>(bi) : learn(s, k, from);
  }
  const Branch& at(size_t bi) const { return branches_[bi]; }
  size_t size() const { return branches_.size(); }
  size_t runs() const { return runs_; }
  // Why some branch cannot be taken (it leads outside the room), or empty.
  const std::string& error() const { return error_; }

  // A search took branch bi at slot s from `from`: kept when it is the first state the
  // branch was taken from there, or holds more flags than the one kept besides it.
  void note(size_t bi, int s, const State& from, int flags_set);
  // Every noted branch run again from its first state and its one with the most flags.
  Confirmation confirm();

 private:
  struct Place {
    bool known = false;
    std::vector<size_t> moves;
    std::vector<std::vector<size_t>> branches;  // per move not learned generally
  };
  struct Sample {
    bool any = false;
    State first, most;
    int most_flags = -1;
  };
  Place& place(int s);

  Room& room_;
  std::vector<Place> places_ = std::vector<Place>(kSlots);
  std::vector<std::vector<int>> slots_of_;
  std::vector<Views> views_under_;
  std::vector<std::vector<size_t>> general_;
  std::vector<Branch> branches_;
  std::vector<Sample> samples_;  // per (branch, slot)
  size_t runs_ = 0;
  std::string error_;
};

}  // namespace checker
