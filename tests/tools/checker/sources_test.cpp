// The digests of the room's content files that the hint table records: the published
// FNV-1a values (the content tool computes the same), and a changed or missing file told.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_game.h"
#include "tools/checker/sources.h"

namespace checker_tests {
namespace {

using testing_support::FixtureContent;

TEST(Sources, DigestIsFnv1a64) {
  const struct {
    const char* bytes;
    std::uint64_t digest;
  } cases[] = {{"", 0xcbf29ce484222325ULL}, {"a", 0xaf63dc4c8601ec8cULL}, {"foobar", 0x85944171f73967e8ULL}};
  for (const auto& c : cases) EXPECT_EQ(checker::fnv1a64(c.bytes), c.digest) << c.bytes;
}

TEST(Sources, NameTheRoomSceneAndSettingsAndTellAChange) {
  FixtureContent content;
  content.scene(checker::kRoomScene, R"({"objects": []})");
  content.settings(R"({"locks": {}})");
  const auto before = checker::room_sources(content.path());
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].file, "scenes/veskroom1.json");
  EXPECT_EQ(before[1].file, "settings.json");
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(checker::fnv1a64(R"({"objects": []})")));
  EXPECT_EQ(before[0].digest, hex);

  // One byte more in the scene changes its digest and leaves the settings' alone.
  content.scene(checker::kRoomScene, R"({"objects": [] })");
  const auto after = checker::room_sources(content.path());
  EXPECT_NE(after[0].digest, before[0].digest);
  EXPECT_EQ(after[1].digest, before[1].digest);

  std::filesystem::remove(content.path() / "settings.json");
  EXPECT_EQ(checker::room_sources(content.path())[1].digest, "missing");
}

}  // namespace
}  // namespace checker_tests
