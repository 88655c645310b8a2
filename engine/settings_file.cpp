// Reading settings.json; a broken file reads as no settings, with the reason kept.
#include "engine/settings_file.h"

#include "platform/json_file.h"

namespace engine {

SettingsFile read_settings(const std::filesystem::path& content_dir) {
  SettingsFile out;
  auto file = platform::read_json_file(content_dir / "settings.json");
  if (file.status == platform::JsonFile::Missing) return out;
  out.found = true;
  if (file.status == platform::JsonFile::Ok) out.json = std::move(file.doc);
  else out.error = "settings.json: " + file.error;
  return out;
}

}  // namespace engine
