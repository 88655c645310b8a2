// A progress state of the room as the searches hold it: the progress flags, the view and
// the close-up page; its hashes, and its flags and itself told as a line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace checker {

using Bits = std::array<std::uint64_t, 2>;  // flags 0..127; no progress flag lies higher

inline bool bit(const Bits& b, size_t i) { return (b[i / 64] >> (i % 64)) & 1; }
inline void set_bit(Bits& b, size_t i) { b[i / 64] |= 1ULL << (i % 64); }

// What a state is: the progress flags (items, pickups, world), the view shown and the
// close-up page (-1 closed).
struct State {
  Bits flags{};
  std::int16_t view = 1;
  std::int16_t page = -1;
  bool operator==(const State&) const = default;
};

// Every bit of the input reaches every bit of the result, so that the tables, which use
// the low bits, tell apart states that differ only in the high flags (pickups, world).
inline std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

struct FlagsHash {
  size_t operator()(const Bits& f) const { return mix(f[0] ^ mix(f[1])); }
};

struct StateHash {
  size_t operator()(const State& s) const {
    const std::uint64_t where = (static_cast<std::uint64_t>(static_cast<std::uint16_t>(s.view)) << 16) |
                                static_cast<std::uint16_t>(s.page + 1);
    return mix(FlagsHash()(s.flags) ^ where);
  }
};

// A set of flags with the selected item left out.
Bits without_selection(const Bits& flags);

// A flag by its name ("Idou09Done(111)"), else by number; a state as a line.
std::string flag_label(size_t i);
std::string describe(const State& s);

}  // namespace checker
