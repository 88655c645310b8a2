// What a button does from one state, learned by running it on the game's components
// with the flag store watched. A run's outcome depends only on the flags it read before
// writing them, so it holds for every state that agrees with this one on those flags:
// one run stands for all of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tools/checker/explorer.h"

namespace checker {

using Bits = std::array<std::uint64_t, 2>;  // flags 0..127, as a state holds them

inline bool bit(const Bits& b, size_t i) { return (b[i / 64] >> (i % 64)) & 1; }
inline void set_bit(Bits& b, size_t i) { b[i / 64] |= 1ULL << (i % 64); }

// One branch of a button at a position.
struct Outcome {
  size_t move = 0;
  Bits on{}, off{};     // taken where these flags are set and these clear (nothing else is read)
  Bits set{}, clear{};  // the flags it writes, by their value afterwards
  int view = 0;         // the position afterwards
  int page = -1;
};

// The branch that move `mi` takes from `from` (one run). Not for an ending's button.
Outcome learn(Explorer& explorer, size_t mi, const State& from);

}  // namespace checker
