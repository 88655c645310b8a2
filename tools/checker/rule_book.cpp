// Learning a button's branch by one watched run, and confirming the learned branches.
#include "tools/checker/rule_book.h"

#include <algorithm>
#include <bit>

namespace checker {

RuleBook::RuleBook(Room& room) : room_(room) {
  const size_t n = room_.moves().size();
  slots_of_.resize(n);
  views_under_.resize(n);
  general_.resize(n);
  for (int view = 0; view < kViews; ++view)
    for (int page = -1; page < kPages - 1; ++page)
      for (size_t mi : room_.offered_at(view, page)) {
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
    p.moves = room_.offered_at(s, -1);
  } else {
    // Every button the page offers over any view.
    for (int view = 0; view < kViews; ++view)
      for (size_t mi : room_.offered_at(view, page_of(s)))
        if (std::find(p.moves.begin(), p.moves.end(), mi) == p.moves.end()) p.moves.push_back(mi);
    std::sort(p.moves.begin(), p.moves.end());
  }
  p.branches.resize(p.moves.size());
  return p;
}

const std::vector<size_t>& RuleBook::moves_at(int s) { return place(s).moves; }

int RuleBook::ending_move(int s, int ending) {
  for (size_t mi : moves_at(s))
    if (room_.moves()[mi].ending == ending) return static_cast<int>(mi);
  return -1;
}

// A button offered at more than one slot is taken to do the same at all of them, and a
// close-up's buttons the same over every view: keeping the view and the page or showing
// the ones they showed. The confirmation runs at the end check it at every slot reached.
size_t RuleBook::learn(int s, size_t k, const State& from) {
  const size_t mi = moves_at(s)[k];
  const bool general = this->general(mi);
  Branch b;
  b.move = mi;
  b.slot = general ? -1 : s;
  game::FlagWatch<game::kProgressFlagCount> watch;
  const State after = room_.step(from, mi, &watch);
  ++runs_;
  b.view = after.view;
  b.page = after.page;
  Bits progress{};
  for (size_t i : room_.progress_flags()) set_bit(progress, i);
  // Reads of flags outside the state see the same value in every run.
  for (std::uint16_t i : watch.order)
    if (i < 128 && bit(progress, i)) set_bit(bit(from.flags, i) ? b.on : b.off, i);
  for (size_t i : room_.progress_flags())
    if (watch.written[i]) set_bit(bit(after.flags, i) ? b.set : b.clear, i);
  b.keep_view = b.view == from.view;
  b.keep_page = b.page == from.page;
  // Showing the view (or page) it was learned at, or keeping whichever is shown: told
  // apart by a run from another view (page) it is offered over.
  if (b.keep_view && (general || is_page(s))) {
    State there = from;
    there.view = static_cast<std::int16_t>(from.view % (kViews - 1) + 1);
    if (!is_page(s))
      for (int other : slots_of_[mi])
        if (!is_page(other) && other != from.view) there.view = static_cast<std::int16_t>(other);
    b.keep_view = room_.step(there, mi).view == there.view;
    ++runs_;
  }
  if (b.keep_page && general)
    for (int other : slots_of_[mi]) {
      if (page_of(other) == from.page) continue;
      State there = from;
      there.page = static_cast<std::int16_t>(page_of(other));
      if (!is_page(other)) there.view = static_cast<std::int16_t>(other);
      b.keep_page = room_.step(there, mi).page == there.page;
      ++runs_;
      break;
    }
  if (!valid(b.view, b.page)) {
    b.inside = false;
    if (error_.empty())
      error_ = "button " + room_.moves()[mi].button + " leads to view " + std::to_string(b.view) + " page " +
               std::to_string(b.page) + ", outside the room";
  }
  (general ? general_[mi] : places_[static_cast<size_t>(s)].branches[k]).push_back(branches_.size());
  branches_.push_back(std::move(b));
  return branches_.size() - 1;
}

void RuleBook::note(size_t bi, int s, const State& from, int flags_set) {
  const size_t at = bi * kSlots + static_cast<size_t>(s);
  if (samples_.size() <= at) samples_.resize((bi + 1) * kSlots);
  Sample& sm = samples_[at];
  if (sm.any && flags_set <= sm.most_flags) return;
  if (!sm.any) sm.first = from;
  sm.any = true;
  sm.most = from;
  sm.most_flags = flags_set;
}

Confirmation RuleBook::confirm() {
  Confirmation c;
  for (size_t at = 0; at < samples_.size(); ++at) {
    const Sample& sm = samples_[at];
    if (!sm.any) continue;
    const Branch& b = branches_[at / kSlots];
    for (const State* from : {&sm.first, &sm.most}) {
      if (from == &sm.most && sm.most == sm.first) continue;
      const State want = b.after(*from);
      const State got = room_.step(*from, b.move);
      ++c.checked;
      if (got == want) continue;
      if (++c.different <= 5)
        c.problems.push_back("button " + room_.moves()[b.move].button + " from " + describe(*from) + " gave " +
                             describe(got) + ", learned " + describe(want));
    }
  }
  return c;
}

}  // namespace checker
