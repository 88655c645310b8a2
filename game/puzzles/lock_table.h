// The seven combination locks of the room, one row each: their sizes, the flag each
// needs, the flag it sets and the view it opens onto.
#pragma once

#include <iterator>
#include <optional>
#include <string_view>

#include "game/state/flags.h"

namespace game::puzzles {

struct LockRow {
  std::string_view type;           // the component class, also the lock's key in the settings
  int positions;                   // symbol buttons, PushBotton1 .. PushBotton<positions>
  int symbols;                     // symbols per position, 0 .. symbols - 1
  std::optional<Flag> precondition;  // read only after every position matched
  std::optional<Flag> on_success;    // set before the success sound and view
  int success_view;
};

inline constexpr LockRow kLocks[] = {
    {"Veskbox1Answer", 4, 10, std::nullopt, std::nullopt, 5},
    {"Veskbox2Answer", 9, 2, std::nullopt, std::nullopt, 9},
    {"Veskbox3Answer", 4, 10, Flag::Item4Use1Done, std::nullopt, 13},
    {"Veskbox4Answer", 3, 10, Flag::Item8Use1Done, std::nullopt, 17},
    {"Veskbox5Answer", 4, 4, std::nullopt, Flag::Box5Solved, 54},
    {"Veskbox6Answer", 3, 10, std::nullopt, std::nullopt, 90},
    {"Veskbox7Answer", 5, 4, Flag::Item9Use1Done, std::nullopt, 101},
};
inline constexpr int kLockCount = static_cast<int>(std::size(kLocks));
inline constexpr int kMaxPositions = 9;

// Sounds shared by every lock.
inline constexpr int kSymbolSound = 3;
inline constexpr int kOpenSound = 4;
inline constexpr int kWrongSound = 5;

// The settings key that holds every lock's answer: {"locks": {"Veskbox1Answer": [..], ..}}.
inline constexpr std::string_view kLocksSetting = "locks";

}  // namespace game::puzzles
