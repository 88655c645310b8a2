// Running the searches in order, and the verdict as the checker prints it.
#include "tools/checker/verdict.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "tools/checker/stopwatch.h"

namespace checker {

namespace {

// Runs the checks on a room in a fixed order and prints what they found. One RuleBook is shared by
// the whole check: the search by taps goes first, then, unless only endings were asked for, the
// search over sets of flags, and last the book's confirmation of its branches. Results gather in
// one Verdict, whose endings_ok() and ok() turn them into a yes or no that print() puts on its
// last line. A new game with an invalid view or page ends the check before any search.
long peak_mb() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB; the division drops any
  // remainder.
  return ru.ru_maxrss / 1024;
}

}  // namespace

bool Verdict::endings_ok() const {
  // Endings are numbered from 1, so slot 0 of the array stays empty and must not be tested.
  for (int e = 1; e <= 3; ++e)
    if (!shortest[e]) return false;
  return different == 0 && problems.empty();
}

// Needs complete as well as a zero count, because an endings-only check never counts dead ends.
bool Verdict::ok() const { return endings_ok() && complete && dead_ends == 0; }

Verdict check(Room& room, Scope scope) {
  const auto started = std::chrono::steady_clock::now();
  const bool trace = std::getenv("CHECKER_TRACE") != nullptr;
  Verdict v;
  const State home = room.new_game();
  if (!valid(home.view, home.page)) {
    v.problems.push_back("a new game starts outside the room's views");
    // Leaves shortest empty and complete false, so both endings_ok() and ok() fail.
    return v;
  }
  RuleBook book(room);
  {
    // The states searched by taps are let go before the search over every state.
    TapSearch taps(book, home);
    v.shortest = taps.fewest_taps();
    v.depth = taps.depth();
    v.tap_states = taps.states();
  }
  v.taps_seconds = seconds_since(started);
  if (trace) std::cerr << "taps: " << v.tap_states << " states to " << v.depth << " taps, " << v.taps_seconds << " s\n";

  if (!scope.endings_only) {
    FlagSetSearch every(book);
    // Assigns only the Reach base, so the tap results already stored in v survive.
    static_cast<Reach&>(v) = every.run(home);
    v.complete = true;
    if (trace)
      std::cerr << "flag sets: " << v.flag_sets_selected << ", forward " << v.forward_seconds << " s, backward "
                << v.backward_seconds << " s\n";
    if (v.dead_ends > 0) {
      // The first tap search is gone by now, so this one starts again from home, while every must
      // stay alive to answer dead() for each state tested.
      TapSearch taps(book, home);
      if (auto near = taps.nearest([&](const State& st) { return every.dead(st); }, scope.dead_end_states)) {
        v.dead_end = near->first;
        v.dead_end_path = near->second;
        v.dead_end_nearest = true;
      } else {
        // No path is known here: dead_end_path stays empty and dead_end_nearest false, which is
        // how print() picks its wording.
        v.dead_end = v.fewest_flags_dead_end;
      }
    }
    // Has to follow run(), which supplies offered and effective.
    v.use = operation_use(room.moves(), v.offered, v.effective);
  }
  if (!book.error().empty()) v.problems.push_back(book.error());
  const auto confirming = std::chrono::steady_clock::now();
  Confirmation c = book.confirm();
  v.confirm_seconds = seconds_since(confirming);
  v.checked = c.checked;
  v.different = c.different;
  // Appended rather than assigned, so an error from the book stays in the list ahead of these.
  v.problems.insert(v.problems.end(), c.problems.begin(), c.problems.end());
  v.branches = book.size();
  v.runs = book.runs();
  v.seconds = seconds_since(started);
  v.peak_mb = peak_mb();
  return v;
}

void print(const Verdict& r, const Room& room, std::ostream& out) {
  auto taps = [&](const Taps& way) {
    // Each tap brings its own leading space, so the text can follow a colon directly, and an empty
    // path adds nothing.
    std::string s;
    for (int mi : way) s += " " + room.moves()[static_cast<size_t>(mi)].ops;
    return s;
  };
  out.setf(std::ios::fixed);
  out.precision(0);
  out << "completability: " << room.moves().size() << " buttons; ";
  if (r.complete)
    out << r.states << " reachable states (" << r.flag_sets << " sets of progress flags, " << r.positions
        << " views and pages); ";
  out << r.branches << " branches of buttons learned in " << r.runs << " runs; endings searched to " << r.depth
      << " taps over " << r.tap_states << " states";
  if (r.complete) out << ", then every state by its " << r.flag_sets_selected << " sets of flags with the selection";
  out << "\n";
  out.precision(2);
  out << "time " << r.seconds << " s (by taps " << r.taps_seconds << " s";
  if (r.complete) out << ", every state " << r.forward_seconds + r.backward_seconds << " s";
  out << ", confirming " << r.confirm_seconds << " s), peak memory " << r.peak_mb << " MB\n";
  out.precision(0);
  for (int e = 1; e <= 3; ++e) {
    // Tests whether a path exists, not its length: an ending reached in 0 taps would still count
    // as reachable.
    if (!r.shortest[e]) {
      out << "ending " << e << ": NOT REACHABLE from a new game\n";
      continue;
    }
    out << "ending " << e << ": reachable, fewest taps " << r.shortest[e]->size() << ":" << taps(*r.shortest[e]) << "\n";
  }
  if (r.complete)
    out << "dead ends (states from which no ending can be reached): " << r.dead_ends << "\n";
  else
    out << "dead ends: NOT CHECKED, the search stopped before every state was found\n";
  if (r.dead_end && r.dead_end_nearest)
    out << "  nearest: " << describe(*r.dead_end) << "\n    reached by:" << taps(r.dead_end_path) << "\n";
  else if (r.dead_end)
    out << "  one with the fewest flags: " << describe(*r.dead_end)
        << "\n    (the nearest lies past the states a search tap by tap holds)\n";
  out << "learned branches run again from reachable states: " << r.checked << ", different: " << r.different << "\n";
  for (const auto& m : r.problems) out << "  " << m << "\n";
  // An endings-only check stops here with its own closing line, since ok() would be false whatever
  // the endings gave and r.use was never filled.
  if (!r.complete) {
    out << (r.endings_ok() ? "endings reachable: yes" : "endings reachable: NO") << "\n";
    return;
  }
  print(r.use, out);
  out << (r.ok() ? "completable: yes" : "completable: NO") << "\n";
}

}  // namespace checker
