#include "tools/checker/rule_book.h"

#include <algorithm>

namespace checker {

RuleBook::RuleBook(Explorer& explorer) : ex_(explorer) {
  const size_t n = ex_.moves().size();
  slots_of_.resize(n);
  views_under_.resize(n);
  general_.resize(n);
  for (int view = 0; view < kViews; ++view)
    for (int page = -1; page < kPages - 1; ++page)
      for (size_t mi : ex_.offered_at(view, page)) {
        auto& slots = slots_of_[mi];
        if (std::find(slots.begin(), slots.end(), slot(view, page)) == slots.end()) slots.push_back(slot(view, page));
        if (page >= 0) views_under_[mi].set(static_cast<size_t>(view));
      }
}

RuleBook::Place& RuleBook::place(int s) {
  Place& p = places_[static_cast<size_t>(s)];
  if (p.known) return p;
  p.known = true;
  if (!is_page(s)) {
    p.moves = ex_.offered_at(s, -1);
  } else {
    // Every button the page offers over any view.
    for (int view = 0; view < kViews; ++view)
      for (size_t mi : ex_.offered_at(view, page_of(s)))
        if (std::find(p.moves.begin(), p.moves.end(), mi) == p.moves.end()) p.moves.push_back(mi);
    std::sort(p.moves.begin(), p.moves.end());
  }
  p.rules.resize(p.moves.size());
  return p;
}

const std::vector<size_t>& RuleBook::moves_at(int s) { return place(s).moves; }

int RuleBook::ending_move(int s, int ending) {
  for (size_t mi : moves_at(s))
    if (ex_.moves()[mi].ending == ending) return static_cast<int>(mi);
  return -1;
}

// A button offered at more than one slot is taken to do the same at all of them, and a
// close-up's buttons the same over every view: keeping the view and the page or showing
// the ones they showed. The searches confirm it by runs at every slot they reach.
size_t RuleBook::learn(int s, size_t k, const State& from) {
  const size_t mi = moves_at(s)[k];
  const bool general = this->general(mi);
  Rule r;
  r.move = mi;
  r.slot = general ? -1 : s;
  r.k = k;
  r.o = checker::learn(ex_, mi, from);
  ++runs_;
  r.keep_view = r.o.view == from.view;
  r.keep_page = r.o.page == from.page;
  // Showing the view (or page) it was learned at, or keeping whichever is shown: told
  // apart by a run from another view (page) it is offered over.
  if (r.keep_view && (general || is_page(s))) {
    State there = from;
    there.view = static_cast<std::int16_t>(from.view % (kViews - 1) + 1);
    if (!is_page(s))
      for (int other : slots_of_[mi])
        if (!is_page(other) && other != from.view) there.view = static_cast<std::int16_t>(other);
    r.keep_view = ex_.step(there, mi).view == there.view;
    ++runs_;
  }
  if (r.keep_page && general)
    for (int other : slots_of_[mi]) {
      if (page_of(other) == from.page) continue;
      State there = from;
      there.page = static_cast<std::int16_t>(page_of(other));
      if (!is_page(other)) there.view = static_cast<std::int16_t>(other);
      r.keep_page = ex_.step(there, mi).page == there.page;
      ++runs_;
      break;
    }
  if (!valid(r.o.view, r.o.page)) {
    r.inside = false;
    if (error_.empty())
      error_ = "button " + ex_.moves()[mi].button + " leads to view " + std::to_string(r.o.view) + " page " +
               std::to_string(r.o.page) + ", outside the room";
  }
  (general ? general_[mi] : places_[static_cast<size_t>(s)].rules[k]).push_back(rules_.size());
  rules_.push_back(std::move(r));
  return rules_.size() - 1;
}

}  // namespace checker
