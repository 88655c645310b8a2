// Small scenes for the puzzle tests: the process-wide managers plus what a test adds.
#pragma once

#include <cmath>
#include <string>

#include "tests/support/test_game.h"

#include <nlohmann/json.hpp>

namespace puzzle_tests {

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
