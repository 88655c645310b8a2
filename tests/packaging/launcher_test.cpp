// The launcher entry and software-centre entry that a desktop install adds: the game's name
// and comment in its four languages, the Game category, and an icon at every size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

const fs::path kPackaging = fs::path(SOURCE_DIR) / "packaging";
const std::string kAppId = "org.escaperoom.EscapeRoom";

// The [Desktop Entry] group as key -> value.
std::map<std::string, std::string> desktop_entry() {
  // A file that can't be opened yields no lines, so the map comes back empty; the first test
  // asserts against that before looking at any key.
  std::ifstream in(kPackaging / (kAppId + ".desktop"));
  std::map<std::string, std::string> keys;
  std::string line;
  bool in_group = false;
  while (std::getline(in, line)) {
    // Each group header switches collection on or off, so a key of the same name in a later group
    // can't overwrite the main entry's. Lines split at their first '=', so "Name[ja]=X" is stored
    // under "Name[ja]" and a value may itself contain '='.
    if (!line.empty() && line[0] == '[') in_group = line == "[Desktop Entry]";
    else if (in_group && line.find('=') != std::string::npos) keys[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
  }
  return keys;
}

TEST(Launcher, NamesTheGameInFourLanguagesUnderGames) {
  auto keys = desktop_entry();
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Exec"], "escape-room");
  EXPECT_EQ(keys["Icon"], kAppId);
  // rfind from position 0 matches only at the very start, so Game has to be the first category
  // listed.
  EXPECT_EQ(keys["Categories"].rfind("Game;", 0), 0u) << keys["Categories"];
  for (const char* key : {"Name", "Comment"})
    for (const char* lang : {"", "[ja]", "[ko]", "[zh_TW]"}) {
      std::string k = std::string(key) + lang;
      EXPECT_FALSE(keys[k].empty()) << k;
      // The empty suffix is the plain key itself, which would always equal itself.
      if (*lang) {
        EXPECT_NE(keys[k], keys[key]) << k << " is still the English text";
      }
    }
}

// The launcher says what the game's own title screen says, in each language.
TEST(Launcher, TakesTheGamesTitleAndGenreFromItsTexts) {
  std::ifstream in(fs::path(CONTENT_DIR) / "texts.json");
  // Stops here if the file can't be opened, since parsing an empty stream would throw.
  ASSERT_TRUE(in);
  auto texts = nlohmann::json::parse(in);
  auto keys = desktop_entry();
  // The same language is tagged differently on each side: zh_TW in the launcher's keys, zh-Hant in
  // the game's texts.
  const std::pair<const char*, const char*> languages[] = {{"", "en"}, {"[ja]", "ja"}, {"[ko]", "ko"}, {"[zh_TW]", "zh-Hant"}};
  for (const auto& [suffix, code] : languages) {
    EXPECT_EQ(keys[std::string("Name") + suffix], texts["game"][code].get<std::string>()) << code;
    EXPECT_EQ(keys[std::string("GenericName") + suffix], texts["genre"][code].get<std::string>()) << code;
  }
}

TEST(Launcher, TheIconIsThereAtEveryHicolorSize) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    std::string dim = std::to_string(size) + "x" + std::to_string(size);
    fs::path icon = kPackaging / "icons" / dim / (kAppId + ".png");
    std::ifstream in(icon, std::ios::binary);
    ASSERT_TRUE(in) << icon;
    // Enough for the PNG signature (8 bytes), the IHDR chunk's length and type (8), then width and
    // height (4 each). Zero-filled, so a truncated file fails the checks below.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // PNG stores integers high byte first: 0, 0, 2, 0 gives 2 << 8 = 512.
    auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG") << icon;
    EXPECT_EQ(be32(16), size) << icon;
    EXPECT_EQ(be32(20), size) << icon;
  }
}

TEST(Launcher, TheSoftwareCentreEntryMatchesTheLauncher) {
  std::ifstream in(kPackaging / (kAppId + ".metainfo.xml.in"));
  std::stringstream ss;
  ss << in.rdbuf();
  std::string xml = ss.str();
  // The file is a template, so the version is expected as its unfilled placeholder.
  for (const std::string& want : {"<id>" + kAppId + "</id>", "<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>",
                                  std::string("<binary>escape-room</binary>"), std::string("<name xml:lang=\"ja\">"),
                                  std::string("<name xml:lang=\"ko\">"), std::string("<name xml:lang=\"zh-TW\">"),
                                  std::string("version=\"@PROJECT_VERSION@\"")})
    EXPECT_NE(xml.find(want), std::string::npos) << want;
  EXPECT_NE(xml.find("<name>" + desktop_entry()["Name"] + "</name>"), std::string::npos) << "one name in both entries";
}

}  // namespace
