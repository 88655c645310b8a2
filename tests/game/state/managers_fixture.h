// Scene text with the four managers, as every scene of the game carries them.
#pragma once

#include <string>

#include "tests/support/test_game.h"

namespace state_tests {

// Gives a comma-separated run of objects without the enclosing brackets. The prefix goes into the
// path to Source_SE as well as the names, or the player's field would point at an object that does
// not exist.
inline std::string managers_json(const std::string& prefix = "") {
  return R"({"name": ")" + prefix + R"(veskFlagManager", "components": [{"type": "veskFlagManager"}]},
    {"name": ")" + prefix + R"(GdManager", "components": [{"type": "GdManager"}]},
    {"name": ")" + prefix + R"(veskAudioManager", "children": [{"name": "Source_SE", "components": [{"type": "AudioSource"}]}],
     "components": [{"type": "veskAudioManager", "fields": {"Source_SE": ")" + prefix + R"(veskAudioManager/Source_SE", "clip": )" +
         testing_support::effect_clips_json() + R"(}}]},
    {"name": ")" + prefix + R"(FadeManager", "components": [{"type": "FadeManager"}]})";
}

// The comma is added only when more objects follow, since JSON allows none at the end.
inline std::string scene_with_managers(const std::string& more_objects = "") {
  return R"({"objects": [)" + managers_json() + (more_objects.empty() ? "" : ", " + more_objects) + "]}";
}

}  // namespace state_tests
