// The command line as the program reads it: good sizes, safe areas and languages, the
// language taken from the environment, and a damaged settings file refused.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/console/command_line.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::FixtureContent;
using testing_support::TempDir;

// Tests the command line from the parsing of arguments to whole runs of the program. The parsing
// tests look at the Options or the language name directly; the others hand run_app a script, which
// "--script -" asks for, and judge by exit code, error text and the files left behind. Those files
// go to temporary folders, while environment variables belong to the process and outlast a test.
const std::string kFixtures = std::string(FIXTURES_DIR) + "/content";

// The parse result holds either Options or an error text. The text is reported with ADD_FAILURE,
// because a fatal ASSERT cannot be used in a function that returns a value; the caller then goes
// on with default Options.
console::Options parsed(const std::vector<std::string>& args) {
  auto r = console::parse_command_line(args);
  if (auto* why = std::get_if<std::string>(&r)) ADD_FAILURE() << *why;
  return std::get_if<console::Options>(&r) ? std::get<console::Options>(r) : console::Options{};
}

TEST(CommandLine, GoodSizesSafeAreasAndLanguagesAreTakenAsWritten) {
  auto o = parsed({"--size", "720x1280", "--safe-area", "0,40,720,1200.5", "--language", "zh-Hant"});
  // Fatal, unlike the EXPECT lines, because the next line dereferences the optional.
  ASSERT_TRUE(o.size);
  EXPECT_EQ(*o.size, (std::pair<int, int>{720, 1280}));
  ASSERT_TRUE(o.safe_area);
  EXPECT_EQ(*o.safe_area, (std::vector<float>{0, 40, 720, 1200.5f}));
  EXPECT_EQ(o.language, std::optional<std::string>("zh-Hant"));
  auto plain = parsed({});
  EXPECT_FALSE(plain.size);
  EXPECT_FALSE(plain.safe_area);
  EXPECT_FALSE(plain.language);
}

// The size reaches the screen: a screenshot of a headless run is that many pixels.
TEST(CommandLine, TheSizeIsTheScreensSize) {
  TempDir dir;
  auto shot = dir.path() / "shot.png";
  std::vector<std::string> args{"--headless", "--content", kFixtures, "--start-scene", "fixture", "--data-dir",
                                dir.path().string(), "--size", "720x1280", "--safe-area", "0,40,720,1200", "--script", "-"};
  auto r = testing_support::run_app(args, "frames 1\nscreenshot " + shot.string() + "\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::ifstream png(shot, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(png)), {});
  // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte name, so
  // the width lies at byte 16 and the height at 20, ending at byte 24.
  ASSERT_GT(bytes.size(), 24u);
  // Reads a big-endian number: 720 is stored as 00 00 02 D0, and 2 << 8 | 0xD0 gives 720. Without
  // the cast to unsigned char, D0 could be sign-extended and spoil the upper bits.
  auto be32 = [&](size_t at) {
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  EXPECT_EQ(be32(16), 720u);
  EXPECT_EQ(be32(20), 1280u);
}

// Without --headless the program plays in a window (SDL's offscreen driver here): the
// script runs on the window platform, drawn at the asked size.
TEST(CommandLine, WithoutHeadlessTheScriptRunsInAWindow) {
  // Set before the run, since SDL reads its driver names from the environment when it starts up.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir;
  auto shot = dir.path() / "shot.png";
  std::vector<std::string> args{"--content", kFixtures, "--start-scene", "fixture", "--data-dir", dir.path().string(),
                                "--size", "360x640", "--script", "-"};
  auto r = testing_support::run_app(args, "frames 2\nexpect scene fixture\nscreenshot " + shot.string() + "\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // A fallback to headless would also exit with 0, so only the missing message shows that a window
  // was used.
  EXPECT_EQ(r.err.find("running headless"), std::string::npos) << r.err;
  std::ifstream png(shot, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(png)), {});
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  auto be32 = [&](size_t at) {
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  EXPECT_EQ(be32(16), 360u) << "the window's width";
  EXPECT_EQ(be32(20), 640u);

  // Where no window can be opened the same run goes on headless, and says so.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  // The same arguments as before, still without --headless, so the unknown driver is the only
  // thing that can change the outcome.
  auto again = testing_support::run_app(args, "frames 2\nexpect scene fixture\n");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_NE(again.err.find("running headless"), std::string::npos) << again.err;
}

// The environment's locale as the game's language name, the first of LC_ALL,
// LC_MESSAGES and LANG that is set winning.
TEST(CommandLine, TheLanguageComesFromTheLocale) {
  struct Case {
    const char *lc_all, *lc_messages, *lang, *want;
  };
  // Encoding and "@" suffixes drop away, and zh splits by region, with a bare zh taken as zh-Hans.
  // In the row with two empty strings LANG decides, so an empty variable counts as unset.
  const Case cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", "ja"},     {nullptr, nullptr, "ko_KR", "ko"},
      {nullptr, nullptr, "zh_TW.UTF-8", "zh-Hant"}, {nullptr, nullptr, "zh_HK", "zh-Hant"},
      {nullptr, nullptr, "zh_CN.UTF-8", "zh-Hans"}, {nullptr, nullptr, "zh", "zh-Hans"},
      {nullptr, nullptr, "de_DE@euro", "de"},      {nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, "C.UTF-8", "en"},         {nullptr, nullptr, "POSIX", "en"},
      {nullptr, nullptr, nullptr, "en"},           {"", "", "fr_FR", "fr"},
      {"ja_JP", nullptr, "fr_FR", "ja"},           {nullptr, "ko_KR", "fr_FR", "ko"},
  };
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved;
  // Copied into strings, because the pointers getenv returns may not survive the setenv calls
  // below.
  for (const char* n : names) saved.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);
  for (const auto& c : cases) {
    const char* values[] = {c.lc_all, c.lc_messages, c.lang};
    for (int i = 0; i < 3; ++i) {
      // Null removes the variable while "" sets it to nothing, so the table can test both.
      if (values[i]) setenv(names[i], values[i], 1);
      else unsetenv(names[i]);
    }
    EXPECT_EQ(console::language_from_environment(), c.want)
        << "LC_ALL=" << (c.lc_all ? c.lc_all : "-") << " LC_MESSAGES=" << (c.lc_messages ? c.lc_messages : "-")
        << " LANG=" << (c.lang ? c.lang : "-");
  }
  // Puts the variables back, removing those that were not set before.
  for (int i = 0; i < 3; ++i) {
    if (saved[static_cast<size_t>(i)]) setenv(names[i], saved[static_cast<size_t>(i)]->c_str(), 1);
    else unsetenv(names[i]);
  }
}

// A damaged settings.json stops the program before anything is stored.
TEST(CommandLine, ADamagedSettingsFileIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    const char* settings;
    // Only a part of the error text: the message has to name the file.
    const char* err;
  };
  const Case cases[] = {
      {"not JSON", "{\"links\": ", "settings.json"},
      {"a bad lock answer", "{\"locks\": {\"Veskbox1Answer\": \"one\"}}", "settings.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureContent content;
    content.settings(c.settings);
    content.scene("start", R"({"objects": []})");
    TempDir data;
    std::vector<std::string> args{"--headless", "--content", content.path().string(), "--start-scene", "start",
                                  "--data-dir", (data.path() / "d").string(), "--script", "-"};
    // The script changes a flag, so a run that got past the settings would have something to
    // store.
    auto r = testing_support::run_app(args, "set flag 1 1\n");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(data.path() / "d" / "prefs.json")) << "stored before the settings were checked";
  }
}

}  // namespace
