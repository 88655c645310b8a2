// The hint table: for every reachable set of progress flags and every view the player
// can stand at with it, the next step toward the nearest ending, as the game shows it in
// its hint window. Built from the search by taps run over every state, so it comes from
// the same rule book as the verdict.
#pragma once

#include <string>
#include <vector>

#include "tools/checker/rule_book.h"

namespace checker {

// A step named at some views of a set of flags.
struct HintStep {
  int move = -1;
  std::vector<int> at;  // views
};

// What a player holding one set of progress flags (selection left out) should do next:
// the first step that a hint names on a way with the fewest taps to the nearest ending,
// which at most places is the usual one; the taps from where the set was first reached.
struct HintEntry {
  Bits flags{};
  int usual = -1;
  std::vector<HintStep> elsewhere;
  int taps = 0;
};

struct HintTable {
  std::vector<HintEntry> entries;  // sorted by flags
  size_t sets = 0;                 // reachable sets of progress flags; those with no entry have no way to an ending
  size_t states = 0;               // the states searched
  size_t places = 0, links = 0;    // (set of flags, view) and the taps between them
  double seconds = 0;              // to search them and choose the steps
  double query_ms = 0;             // one search over the places from one, as a game would
                                   // run it instead of looking the table up
  size_t query_disagreements = 0;  // places that search finds no ending from, though the table does
};

// A button whose taps a hint names: a lock's answer, a pickup, a use, a sequence, an
// ending; not moving about, turning pages or the item bar.
bool hint_worthy(const Move& m);
// The name a step has in the hint texts: its operations, "MovesVesk.Item8get1vesk".
std::string step_name(const Move& m);

HintTable hint_table(RuleBook& book, const State& home);

}  // namespace checker
