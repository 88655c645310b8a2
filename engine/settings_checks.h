// Checks of content/settings.json that components register; all run once at start.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Returns an empty string when the settings are sound, else what is wrong.
using SettingsCheck = std::function<std::string(const nlohmann::json& settings)>;

bool register_settings_check(const std::string& name, SettingsCheck check);
// Every registered check; the errors found, "settings.json: NAME: what", in registration order.
std::vector<std::string> check_settings(const nlohmann::json& settings);

}  // namespace engine
