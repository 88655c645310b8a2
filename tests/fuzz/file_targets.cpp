// Fuzz targets for the files the game reads: scenes, settings, countries, the store.
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/settings_checks.h"
#include "engine/settings_file.h"
#include "game/ads/country_set.h"
#include "platform/headless/headless_platform.h"
#include "tests/fuzz/targets.h"

namespace fuzz {

namespace {

// A content folder with the input as one file, and an empty data folder.
std::filesystem::path content_with(const std::string& relative, const std::uint8_t* data, std::size_t size) {
  auto content = scratch() / "content";
  std::error_code ec;
  std::filesystem::remove_all(content, ec);
  std::filesystem::create_directories(content / "scenes");
  if (relative != "settings.json") std::ofstream(content / "settings.json") << "{}";
  std::ofstream(content / relative, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return content;
}

platform::HeadlessOptions fresh_data() {
  platform::HeadlessOptions o;
  o.data_dir = scratch() / "data";
  std::error_code ec;
  std::filesystem::remove_all(o.data_dir, ec);
  std::filesystem::create_directories(o.data_dir / "cache");
  return o;
}

}  // namespace

int scene_file(const std::uint8_t* data, std::size_t size) {
  auto content = content_with("scenes/fuzz.json", data, size);
  platform::HeadlessPlatform platform(fresh_data());
  engine::Engine engine(platform, content);
  // A scene that builds is also run: its components wake with the fields as given.
  if (engine.load_scene_now("fuzz").empty())
    for (int i = 0; i < 3; ++i) engine.frame();
  return 0;
}

int settings_file(const std::uint8_t* data, std::size_t size) {
  auto content = content_with("settings.json", data, size);
  engine::SettingsFile file = engine::read_settings(content);
  if (file.error.empty()) engine::check_settings(file.json);
  return 0;
}

int countries_file(const std::uint8_t* data, std::size_t size) {
  auto content = content_with("countries.json", data, size);
  std::string error;
  game::load_country_set(content, &error);
  return 0;
}

int prefs_file(const std::uint8_t* data, std::size_t size) {
  auto dir = fresh_data().data_dir;
  std::ofstream(dir / "prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::Prefs prefs(dir / "prefs.json", [](const std::string&) {});
  prefs.set_int("veskflag001", prefs.get_int("veskflag001") + 1);
  if (!prefs.flush()) __builtin_trap();  // a sound folder always takes the save
  engine::Prefs again(dir / "prefs.json", nullptr);
  if (again.values() != prefs.values()) __builtin_trap();  // what was saved reads back
  return 0;
}

}  // namespace fuzz
