// The list of registered settings checks.
#include "engine/settings_checks.h"

#include <utility>

namespace engine {

namespace {
// Collects named checks in one list, which check_settings later runs in order against the same
// settings, gathering each failure. The list is a function-local static, built on first use, so
// registrations made during static initialisation find it ready.
std::vector<std::pair<std::string, SettingsCheck>>& checks() {
  static std::vector<std::pair<std::string, SettingsCheck>> list;
  return list;
}
}  // namespace

bool register_settings_check(const std::string& name, SettingsCheck check) {
  checks().emplace_back(name, std::move(check));
  return true;
}

std::vector<std::string> check_settings(const nlohmann::json& settings) {
  std::vector<std::string> errors;
  for (const auto& [name, check] : checks()) {
    std::string err = check(settings);
    if (!err.empty()) errors.push_back("settings.json: " + name + ": " + err);
  }
  return errors;
}

}  // namespace engine
