// Reading a content folder's settings.json, once, for the engine and whoever starts it.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct SettingsFile {
  bool found = false;                               // the file exists and could be opened
  nlohmann::json json = nlohmann::json::object();  // an empty object when missing or broken
  std::string error;                                // "settings.json: bad JSON: ..." when broken
};

SettingsFile read_settings(const std::filesystem::path& content_dir);

}  // namespace engine
