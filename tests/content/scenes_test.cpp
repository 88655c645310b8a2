// Every scene file of the game builds without error, without running the game.
#include <gtest/gtest.h>

#include "engine/settings_checks.h"
#include "tests/support/test_game.h"

namespace {

std::vector<std::string> scene_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(CONTENT_DIR) + "/scenes"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SceneFiles : public ::testing::TestWithParam<std::string> {};

// Every scene of the game, the one place that checks that they build.
TEST_P(SceneFiles, Validate) {
  testing_support::TestGame game;
  EXPECT_EQ(game.engine().validate_scene(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Content, SceneFiles, ::testing::ValuesIn(scene_names()),
                         [](const auto& info) { return info.param; });

TEST(SceneFiles, TheGamesScenesAreAllThere) {
  auto names = scene_names();
  for (const char* want : {"splash", "gdpr", "vesktitle", "veskroom1", "veskending1", "veskending2", "veskending3"})
    EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
}

TEST(Settings, TheGamesSettingsPassEveryCheck) {
  testing_support::TestGame game;
  EXPECT_EQ(engine::check_settings(game.engine().settings()), std::vector<std::string>{});
}

}  // namespace
