// The room's content files as the checker reads them: the digests the hint table records
// (the published FNV-1a values, which the content tool computes the same), a changed
// file told, and every file that is missing or broken refused with why.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_game.h"
#include "tools/checker/room_files.h"

namespace checker_tests {
namespace {

using testing_support::FixtureContent;

TEST(RoomFiles, DigestIsFnv1a64) {
  // The empty input gives FNV-1a's starting value, as no byte is mixed in. "a" takes one round,
  // xor before multiply; the other order, plain FNV-1, would give another value.
  const struct {
    const char* bytes;
    std::uint64_t digest;
  } cases[] = {{"", 0xcbf29ce484222325ULL}, {"a", 0xaf63dc4c8601ec8cULL}, {"foobar", 0x85944171f73967e8ULL}};
  for (const auto& c : cases) EXPECT_EQ(checker::fnv1a64(c.bytes), c.digest) << c.bytes;
}

TEST(RoomFiles, NameTheRoomSceneAndSettingsAndTellAChange) {
  FixtureContent content;
  // These exact bytes are hashed again below for the expected digest, so the two literals must
  // stay the same.
  content.scene(checker::kRoomScene, R"({"objects": []})");
  content.settings("{ }");
  const auto before = checker::read_room_files(content.path());
  EXPECT_EQ(before.error, "");
  EXPECT_EQ(before.scene.status, platform::JsonFile::Ok);
  EXPECT_EQ(before.settings, nlohmann::json::object());
  ASSERT_EQ(before.sources.size(), 2u);
  EXPECT_EQ(before.sources[0].file, "scenes/veskroom1.json");
  EXPECT_EQ(before.sources[1].file, "settings.json");
  // Sixteen hex digits and the closing null. The zero padding keeps leading zeros, so a small
  // digest has the same length as a large one.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(checker::fnv1a64(R"({"objects": []})")));
  EXPECT_EQ(before.sources[0].digest, hex);

  // One byte more in the scene changes its digest and leaves the settings' alone.
  content.scene(checker::kRoomScene, R"({"objects": [] })");
  const auto after = checker::read_room_files(content.path());
  // The added space leaves the parsed scene equal, so a digest that changes must come from the
  // file's bytes and not from its JSON value.
  EXPECT_NE(after.sources[0].digest, before.sources[0].digest);
  EXPECT_EQ(after.sources[1].digest, before.sources[1].digest);

  // A file that is gone keeps its place in the sources, with a word for its digest, so index 1 is
  // still the settings.
  std::filesystem::remove(content.path() / "settings.json");
  EXPECT_EQ(checker::read_room_files(content.path()).sources[1].digest, "missing");
}

TEST(RoomFiles, RefuseSettingsTheGameWouldNotStartOn) {
  const struct {
    const char* name;
    const char* settings;  // nullptr: no file
    const char* error;     // how the error begins
  } cases[] = {
      {"no settings file", nullptr, "settings.json: no such file"},
      {"cut short", R"({"locks": {)", "settings.json: bad JSON: "},
      {"not an object", "[1, 2]", "settings.json: expected an object, found array"},
      {"a lock answer out of range", R"({"locks": {"Veskbox1Answer": [9, 9, 9, 9, 9, 9, 9]}})",
       "settings.json: locks: Veskbox1Answer: expected "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureContent content;
    // The scene is good in every row, so the error can only come from the settings.
    content.scene(checker::kRoomScene, R"({"objects": []})");
    if (c.settings) content.settings(c.settings);
    else std::filesystem::remove(content.path() / "settings.json");
    const auto files = checker::read_room_files(content.path());
    // rfind from position 0 asks whether the error begins with the text; what follows, such as the
    // JSON parser's own words, is left open.
    EXPECT_EQ(files.error.rfind(c.error, 0), 0u) << files.error;
    EXPECT_EQ(files.error.find('\n'), std::string::npos) << files.error;
  }
  FixtureContent content;
  // A folder now stands under the settings file's name: something exists there, so the error is
  // not "no such file". The limit in the message is 64 MiB (64 * 1024 * 1024).
  std::filesystem::remove(content.path() / "settings.json");
  std::filesystem::create_directories(content.path() / "settings.json");
  EXPECT_EQ(checker::read_room_files(content.path()).error, "settings.json: not a readable file of at most 67108864 bytes");
  // A missing content folder is told as such, not as a missing settings.json inside it.
  EXPECT_EQ(checker::read_room_files(content.path() / "none").error, "no content folder " + (content.path() / "none").string());
}

TEST(RoomFiles, ReadBytesRefusesWhatIsNoFileOrTooLarge) {
  FixtureContent content;
  content.file("a.txt", "four");
  EXPECT_EQ(checker::read_bytes(content.path() / "a.txt"), "four");
  // Four bytes against a limit of three: the file is refused whole, not cut to its first three
  // bytes.
  EXPECT_EQ(checker::read_bytes(content.path() / "a.txt", 3), std::nullopt);
  EXPECT_EQ(checker::read_bytes(content.path() / "scenes"), std::nullopt);
  EXPECT_EQ(checker::read_bytes(content.path() / "none.txt"), std::nullopt);
}

}  // namespace
}  // namespace checker_tests
