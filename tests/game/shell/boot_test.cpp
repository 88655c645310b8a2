// The whole shell with the game's own content: boot to a saved game and back in a
// second run, start-up errors of the links setting, the scenes' localized labels, and
// the shared screenshot of the room.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "app/app.h"
#include "tests/game/shell/shell_fixture.h"

namespace shell_tests {
namespace {

using RunResult = testing_support::ProgramRun;

RunResult run(const std::vector<std::string>& args, const std::string& script) { return testing_support::run_app(args, script); }

// Both runs get the same data directory, so the consent and the save written by the first are what
// the second starts from. That is why the second goes from the splash to the title without passing
// the gdpr scene.
TEST(Boot, FromTheSplashThroughConsentToASavedGameAndBackInASecondRun) {
  TempDir data;
  std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", data.path().string(), "--content",
                                   CONTENT_DIR};
  // StoryClose moves its window at once, while HowtoClose and MenuButton need 0.8 s before their
  // result can be checked. Each sound check covers only what was played since the one before: the
  // bare "sounds" drops the earlier ones, StoryClose gives 8, and HowtoClose, MenuButton and
  // MenuSave then give 8 8 0. Flag 149 is set only after MenuSave, so it must not reach the saved
  // game.
  RunResult first = run(args, R"(
expect scene splash
wait 3.1
expect scene gdpr
# No country chosen: the consent step is done and stored, and the title follows.
call gdprSystem.Selectbutton
wait 3.1
expect scene vesktitle
expect consent 0 1
wait 3
tap NewGame
wait 4.1
expect scene veskroom1
expect pos storywindow 0 0
expect pos Howto 0 0
sounds
tap StoryClose
expect sounds 8
expect pos storywindow -7500 0
tap HowtoClose
wait 0.8
expect pos Howto -3000 0
tap MenuButton
wait 0.8
tap MenuSave
expect sounds 8 8 0
expect visible seikou
set flag 149 1
tap MenuClose
expect hidden seikou
quit
)");
  ASSERT_EQ(first.exit_code, 0) << first.err;

  // Flag 149 was set after the save: the continued game has music on, and both greeting windows stay closed.
  RunResult second = run(args, R"(
wait 3.1
expect scene vesktitle
tap Continue
wait 4.1
expect scene veskroom1
expect flag 147 1
expect flag 148 1
expect flag 149 0
expect music on
expect pos storywindow -7500 0
expect pos Howto -3000 0
)");
  EXPECT_EQ(second.exit_code, 0) << second.err;
}

// Three runs share one data directory. The first stops the music and saves, the second continues
// with flag 149 at 1, and the third starts a new game while that save is still on disk, so its
// music and its open story window show that nothing leaks from the save. Starting at vesktitle
// leaves out the splash and the consent step.
TEST(Boot, MusicSwitchedOffAndSavedStaysOffInTheContinuedGameNotInANewOne) {
  TempDir data;
  std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", data.path().string(), "--content",
                                   CONTENT_DIR, "--start-scene", "vesktitle"};
  RunResult save = run(args, "tap NewGame\nwait 4.1\nexpect music on\ncall BgmManagerVesk.BgmStop\ncall MovesWindowVesk.Save\n");
  ASSERT_EQ(save.exit_code, 0) << save.err;
  RunResult resume = run(args, "tap Continue\nwait 4.1\nexpect scene veskroom1\nexpect music off\nexpect flag 149 1\n");
  EXPECT_EQ(resume.exit_code, 0) << resume.err;
  RunResult fresh = run(args, "tap NewGame\nwait 4.1\nexpect scene veskroom1\nexpect music on\nexpect pos storywindow 0 0\n");
  EXPECT_EQ(fresh.exit_code, 0) << fresh.err;
}

TEST(Boot, ABadLinkSettingStopsTheStartNamingTheKey) {
  TempDir content;
  // Without a recursive option this copies only the files directly in the folder, and creates the
  // target folder itself.
  std::filesystem::copy(std::filesystem::path(CONTENT_DIR) / "scenes", content.path() / "scenes");
  nlohmann::json settings = nlohmann::json::parse(std::ifstream(std::string(CONTENT_DIR) + "/settings.json"));
  settings["links"]["facebook"] = "javascript:void(0)";
  // The temporary stream is closed at the end of this statement, so the settings are completely on
  // disk before the program starts.
  std::ofstream(content.path() / "settings.json") << settings.dump(2);
  TempDir data;
  RunResult r = run({"--headless", "--data-dir", data.path().string(), "--content", content.path().string()}, "");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("links: facebook"), std::string::npos) << r.err;
  // The bad link has to stop the start before any preferences are stored.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "prefs.json"));
}

// Every label of the shell scenes that carries a localizer has all three texts.
TEST(Content, EveryLocalizedLabelHasItsJapaneseKoreanAndChineseText) {
  // Counted so that the test cannot pass by finding no localizers at all, for instance after a
  // renamed component type.
  int localized = 0;
  for (const char* name : {"splash", "vesktitle", "veskroom1"}) {
    std::ifstream in(std::string(CONTENT_DIR) + "/scenes/" + name + ".json");
    auto doc = nlohmann::json::parse(in);
    // A std::function, because the lambda has to call itself for the children. The path grows by
    // one name per level and is used only to say in a failure which object is meant.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o, const std::string& path) {
      std::string here = path + "/" + o["name"].get<std::string>();
      for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c["type"] == "TextLocalizer") {
          ++localized;
          // Inside the lambda a failed ASSERT leaves only this call of walk: the children of this
          // object are skipped, but its siblings and the other scenes are still checked.
          ASSERT_TRUE(o.contains("label")) << here;
          EXPECT_FALSE(o["label"].value("text", "").empty()) << here;
          for (const char* field : {"JapaneseText", "koreanText", "ChineseText"})
            EXPECT_FALSE(c["fields"].value(field, "").empty()) << here << " " << field;
        }
      for (const auto& child : o.value("children", nlohmann::json::array())) walk(child, here);
    };
    for (const auto& o : doc["objects"]) walk(o, name);
  }
  EXPECT_GT(localized, 40);
}

TEST(Content, TheSharedPictureOfTheRoomIsTheRoomWithoutTheMenu) {
  platform::HeadlessOptions options;
  options.picture_dir = std::filesystem::path(CONTENT_DIR) / "art";
  TestGame g(std::nullopt, std::nullopt, options);
  g.load("vesktitle");
  ASSERT_TRUE(g.tap("NewGame"));
  g.wait(4.1);
  ASSERT_EQ(g.engine().scene_name(), "veskroom1");
  ASSERT_TRUE(g.tap("StoryClose"));
  ASSERT_TRUE(g.tap("HowtoClose"));
  // Lets the closing windows reach their places, so that the picture taken next shows the plain
  // room.
  g.wait(1);
  auto before = g.platform().capture_screen();
  ASSERT_TRUE(g.tap("MenuButton"));
  g.wait(1);
  auto with_menu = g.platform().capture_screen();
  ASSERT_TRUE(g.call("Share.GoShare"));
  // The menu takes 0.8 s to move away and the picture is taken at 1 s, so 1.1 s is just enough for
  // the file to exist.
  g.wait(1.1);
  int w = 0, h = 0, n = 0;
  auto file = (g.data_dir() / "cache" / "shared img.png").string();
  // Asking for 3 channels gives the same byte layout as RgbImage, so the two buffers can be
  // compared index by index.
  unsigned char* shared = stbi_load(file.c_str(), &w, &h, &n, 3);
  ASSERT_NE(shared, nullptr);
  // Both sizes must match before the comparison, which indexes the decoded buffer by the size of
  // the captured one.
  ASSERT_EQ(w, before->width);
  ASSERT_EQ(h, before->height);
  // The share of colour bytes that differ, not of pixels: a pixel that is off in one channel
  // counts as one byte of three.
  auto differing = [&](const platform::RgbImage& img) {
    size_t d = 0;
    for (size_t i = 0; i < img.pixels.size(); ++i) d += img.pixels[i] != shared[i];
    return static_cast<double>(d) / static_cast<double>(img.pixels.size());
  };
  EXPECT_LT(differing(*before), 0.01) << "the same as the room before the menu opened";
  EXPECT_GT(differing(*with_menu), 0.2) << "the menu covered much of the screen";
  stbi_image_free(shared);
}

}  // namespace
}  // namespace shell_tests
