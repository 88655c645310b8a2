// Parsing settings.json; a broken file reads as no settings, with the reason kept.
#include "engine/settings_file.h"

#include <fstream>

namespace engine {

SettingsFile read_settings(const std::filesystem::path& content_dir) {
  SettingsFile out;
  std::ifstream in(content_dir / "settings.json");
  if (!in) return out;
  out.found = true;
  try {
    out.json = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    out.json = nlohmann::json::object();
    out.error = "settings.json: bad JSON: " + std::string(e.what());
  }
  return out;
}

}  // namespace engine
