// The hint table: for every reachable set of progress flags, the next steps toward the
// nearest ending, as the game shows them in its hint window. Built from the search by
// taps run over every state, so it comes from the same rule book as the verdict.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/checker/rule_book.h"

namespace checker {

// One step of a hint: a button worth a hint text, and the views at which it is the one
// to take (empty for the first step of a chain: it is taken anywhere else).
struct HintStep {
  int move = -1;
  std::vector<int> views;
};

// What a player holding one set of progress flags (selection left out) should do next:
// the steps, in order, up to and including the one that changes the flags, and the taps
// estimated from there to the nearest ending; and other ways that pass a lock, hinted at
// the views behind it.
struct HintEntry {
  Bits flags{};
  std::vector<HintStep> chain;
  std::vector<std::vector<HintStep>> others;
  int taps = 0;
};

struct HintTable {
  std::vector<HintEntry> entries;  // sorted by flags
  size_t sets = 0;                 // reachable sets of progress flags; those with no entry have no way to an ending
  size_t states = 0;               // the states searched
  double seconds = 0;              // to search them and choose the steps
  double query_ms = 0;             // one search over the step graph from a set of flags, as a
                                   // game would run it instead of looking the table up
  size_t graph_edges = 0;          // steps between sets of flags in that graph
  size_t query_disagreements = 0;  // sets whose taps that search finds otherwise than the table
};

// A button whose taps a hint names: a lock's answer, a pickup, a use, a sequence, an
// ending; not moving about, turning pages or the item bar.
bool hint_worthy(const Move& m);
// The name a step has in the hint texts: its operations, "MovesVesk.Item8get1vesk".
std::string step_name(const Move& m);

HintTable hint_table(RuleBook& book, const State& home);
// The table as the game reads it (content/hint_steps.json).
std::string to_json(const HintTable& table, const Room& room);
// The steps the table names, without repeats, in order of first use.
std::vector<std::string> named_steps(const HintTable& table, const Room& room);

// The hint texts' reach: sets of flags whose hint names a step with no text in some
// language at some level (0 is the bar), and those steps.
struct HintCoverage {
  size_t sets = 0;
  size_t uncovered = 0;
  std::vector<std::string> missing;
};
inline const char* const kHintLanguages[] = {"en", "ja", "ko", "zh-Hant"};
inline constexpr int kHintLevels = 3;  // a nudge, a pointer, the answer
// `texts` is content/hints.json read as text; a file that cannot be read leaves every set
// uncovered and says why in `missing`.
HintCoverage coverage(const HintTable& table, const Room& room, const std::string& texts);

}  // namespace checker
