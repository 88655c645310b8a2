// Small scenes for the puzzle tests: the process-wide managers plus what a test adds.
#pragma once

#include <cmath>
#include <string>

#include "tests/support/test_game.h"

#include <nlohmann/json.hpp>

namespace puzzle_tests {

// What each of the seven locks is, written out here rather than read from the game's
// own table: its symbol buttons, symbols per button, the flag it needs (-1: none), the
// flag it sets (-1: none) and the view it opens onto.
struct ExpectedLock {
  const char* type;
  int positions, symbols;
  int precondition, on_success;
  int success_view;
};
inline constexpr ExpectedLock kExpectedLocks[] = {
    {"Veskbox1Answer", 4, 10, -1, -1, 5},     {"Veskbox2Answer", 9, 2, -1, -1, 9},
    {"Veskbox3Answer", 4, 10, 107, -1, 13},   {"Veskbox4Answer", 3, 10, 118, -1, 17},
    {"Veskbox5Answer", 4, 4, -1, 115, 54},    {"Veskbox6Answer", 3, 10, -1, -1, 90},
    {"Veskbox7Answer", 5, 4, 112, -1, 101},
};

// The four managers every scene carries, with the 28 sound effects.
inline nlohmann::json managers() {
  nlohmann::json clips = nlohmann::json::parse(testing_support::effect_clips_json());
  return nlohmann::json::array({
      {{"name", "veskFlagManager"}, {"components", {{{"type", "veskFlagManager"}}}}},
      {{"name", "GdManager"}, {"components", {{{"type", "GdManager"}}}}},
      {{"name", "veskAudioManager"},
       {"children", {{{"name", "Source_SE"}, {"components", {{{"type", "AudioSource"}}}}}}},
       {"components",
        {{{"type", "veskAudioManager"}, {"fields", {{"Source_SE", "veskAudioManager/Source_SE"}, {"clip", clips}}}}}}},
      {{"name", "FadeManager"}, {"components", {{{"type", "FadeManager"}}}}},
  });
}

// A scene file: the managers, then a "Canvas" with `canvas_children`.
inline std::string scene(const nlohmann::json& canvas_children) {
  nlohmann::json objects = managers();
  objects.push_back({{"name", "Canvas"}, {"stretch", true}, {"children", canvas_children}});
  return nlohmann::json{{"objects", objects}}.dump(1);
}

// The view strip: view n in the window at x = -2500 (n - 1).
inline nlohmann::json view_strip() { return {{"name", "PanelRooms"}, {"size", {1080, 1920}}}; }

inline long view_of(float strip_x) { return std::lround(1 - strip_x / 2500.0); }

}  // namespace puzzle_tests
