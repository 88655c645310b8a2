// The hint table written as the game reads it (content/hint_steps.json), with the content
// files it was computed from, and the hint texts' reach over the steps it names.
#pragma once

#include <string>
#include <vector>

#include "tools/checker/hint_table.h"

namespace checker {

// The table as the game reads it (content/hint_steps.json), with the content files it was
// computed from and their digests, which the game ignores.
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
