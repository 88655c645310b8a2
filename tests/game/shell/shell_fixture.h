// Small scenes for the shell's tests: the four managers plus the objects a test names.
#pragma once

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/state/flag_stores.h"
#include "tests/game/state/managers_fixture.h"
#include "tests/support/test_game.h"

namespace shell_tests {

using testing_support::FixtureContent;
using testing_support::TempDir;
using testing_support::TestGame;

// A scene file: the managers, then `objects` (JSON objects separated by commas).
inline std::string scene(const std::string& objects) { return state_tests::scene_with_managers(objects); }

// A scene without the scene switcher, for operations that must stop when it is missing.
inline std::string scene_without_switcher(const std::string& objects) {
  std::string all = state_tests::managers_json();
  all = all.substr(0, all.rfind(",\n    {\"name\": \"FadeManager\""));
  return R"({"objects": [)" + all + (objects.empty() ? "" : ", " + objects) + "]}";
}

// Settings with every link, each "https://links.test/KEY".
inline std::string links_settings() {
  return R"({"links": {"privacy_policy_ja": "https://links.test/privacy_policy_ja",
    "privacy_policy_en": "https://links.test/privacy_policy_en", "bbs": "https://links.test/bbs",
    "twitter": "https://links.test/twitter", "facebook": "https://links.test/facebook",
    "youtube": "https://links.test/youtube?sub_confirmation=1", "games_app": "https://links.test/games_app",
    "hint_video": "https://links.test/hint_video", "store_page": "https://links.test/store_page",
    "review": "https://links.test/review"}})";
}

inline game::veskFlagManager& flags(testing_support::TestGame& game) {
  return *game::veskFlagManager::Instance(game.engine());
}

// Indices of the progress flags now set.
inline std::set<int> set_flags(testing_support::TestGame& game) {
  std::set<int> out;
  for (size_t i = 0; i < 256; ++i)
    if (flags(game).flags.at(i)) out.insert(static_cast<int>(i));
  return out;
}

inline void put_flags(testing_support::TestGame& game, const std::set<int>& on) {
  for (int i : on) flags(game).flags.put(static_cast<size_t>(i), true);
}

// Strings recorded on a channel since its last read.
inline std::vector<std::string> take_strings(TestGame& g, const std::string& channel) {
  std::vector<std::string> out;
  for (auto& v : g.platform().recorder().take_new(channel)) out.push_back(v.get<std::string>());
  return out;
}

// Writes a preference file before a game starts on `data_dir`.
inline void store_prefs(const std::filesystem::path& data_dir, const nlohmann::json& values) {
  std::ofstream(data_dir / "prefs.json") << values.dump();
}

inline engine::Vec3 pos(TestGame& g, const std::string& name) { return g.find(name)->local_position; }

}  // namespace shell_tests
