// The branches of the room's buttons, learned on demand from the game's own components
// (rule_model.h) and kept per place they are offered at, for the searches to share.
// A place (a slot) is a view with no close-up open, or a close-up page over any view:
// a page's buttons do the same over every view, so they are learned once for all.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <vector>

#include "tools/checker/rule_model.h"

namespace checker {

constexpr int kViews = 211;  // 0 (the strip between views) and 1..210
constexpr int kPages = 42;   // -1 (closed) and 0..40
constexpr int kSlots = kViews + kPages - 1;
using Views = std::bitset<256>;

inline int slot(int view, int page) { return page < 0 ? view : kViews + page; }
inline bool is_page(int s) { return s >= kViews; }
inline int page_of(int s) { return is_page(s) ? s - kViews : -1; }
inline bool valid(int view, int page) { return view >= 0 && view < kViews && page >= -1 && page < kPages - 1; }

// A learned branch of a button.
struct Rule {
  size_t move = 0;
  int slot = -1;  // where it was learned; -1 when it holds at every slot its button is offered
  size_t k = 0;   // the button's place among those offered there
  Outcome o;
  bool keep_view = false, keep_page = false;  // else it shows o.view / o.page
  bool inside = true;                         // false: it leads outside the room, and is not taken
  bool takes(const Bits& flags) const {
    for (size_t w = 0; w < 2; ++w)
      if ((flags[w] & o.on[w]) != o.on[w] || (flags[w] & o.off[w]) != 0) return false;
    return true;
  }
  Bits flags_after(const Bits& flags) const {
    return {(flags[0] & ~o.clear[0]) | o.set[0], (flags[1] & ~o.clear[1]) | o.set[1]};
  }
  State after(const State& from) const {
    State s = from;
    s.flags = flags_after(from.flags);
    if (!keep_view) s.view = static_cast<std::int16_t>(o.view);
    if (!keep_page) s.page = static_cast<std::int16_t>(o.page);
    return s;
  }
};

class RuleBook {
 public:
  explicit RuleBook(Explorer& explorer);

  Explorer& explorer() { return ex_; }
  // The buttons offered at slot s (at a page: over any view), in order.
  const std::vector<size_t>& moves_at(int s);
  // A button offered at more than one slot (the item bar) is learned once for all of them.
  bool general(size_t mi) const { return slots_of_[mi].size() > 1; }
  const std::vector<int>& slots_of(size_t mi) const { return slots_of_[mi]; }
  // A close-up button: the views it is offered over.
  const Views& views_under(size_t mi) const { return views_under_[mi]; }
  // The ending button offered at slot s (1..3), or -1.
  int ending_move(int s, int ending);
  // The branches known of the k-th button at slot s.
  const std::vector<size_t>& rules_at(int s, size_t k) {
    const size_t mi = moves_at(s)[k];
    return general(mi) ? general_[mi] : places_[static_cast<size_t>(s)].rules[k];
  }
  // The known branch of the k-th button at slot s that `flags` take, or -1.
  long find(int s, size_t k, const Bits& flags) {
    for (size_t ri : rules_at(s, k))
      if (rules_[ri].takes(flags)) return static_cast<long>(ri);
    return -1;
  }
  // Runs the k-th button at slot s from `from` (at that slot, taking no known branch) and
  // keeps the branch it takes; its index. Not for an ending's button.
  size_t learn(int s, size_t k, const State& from);
  // The branch `from` takes at slot s, learned first if need be.
  size_t branch(int s, size_t k, const State& from) {
    long ri = find(s, k, from.flags);
    return ri >= 0 ? static_cast<size_t>(ri) : learn(s, k, from);
  }
  const Rule& rule(size_t ri) const { return rules_[ri]; }
  size_t rules() const { return rules_.size(); }
  size_t runs() const { return runs_; }
  // Why some branch cannot be taken (it leads outside the room), or empty.
  const std::string& error() const { return error_; }

 private:
  struct Place {
    bool known = false;
    std::vector<size_t> moves;
    std::vector<std::vector<size_t>> rules;  // per move not learned generally
  };
  Place& place(int s);

  Explorer& ex_;
  std::vector<Place> places_ = std::vector<Place>(kSlots);
  std::vector<std::vector<int>> slots_of_;
  std::vector<Views> views_under_;
  std::vector<std::vector<size_t>> general_;
  std::vector<Rule> rules_;
  size_t runs_ = 0;
  std::string error_;
};

}  // namespace checker
