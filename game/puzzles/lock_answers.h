// Lock answers from content/settings.json, and the start-up check of them.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/puzzles/lock_table.h"

namespace game::puzzles {

// The lock's answer, one symbol index per position, or why the settings give none.
std::variant<std::vector<int>, std::string> lock_answer(const nlohmann::json& settings, const LockRow& row);

// Empty when the "locks" setting is sound: one entry per lock, each of the lock's
// size and symbol range, no other entries. A settings file without the key passes
// (its locks never open); the game's own content is checked to have it.
std::string check_lock_answers(const nlohmann::json& settings);

}  // namespace game::puzzles
