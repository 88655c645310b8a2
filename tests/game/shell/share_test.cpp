// Screenshot sharing: the file, its size and format, the timing, cancellation, failures.
#include <fstream>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "tests/game/shell/shell_fixture.h"

namespace shell_tests {
namespace {

// The blue menu covers the whole red room and comes after it, so it is drawn on top. One pixel
// from the middle then tells whether the menu was gone when the picture was taken.
constexpr const char* kRoom = R"({"name": "Canvas", "stretch": true, "children": [
  {"name": "Room", "stretch": true, "image": {"tint": [1, 0, 0, 1]}},
  {"name": "Menuwindow", "size": [1080, 1920], "image": {"tint": [0, 0, 1, 1]}},
  {"name": "Sharer", "components": [{"type": "Share", "fields": {"Menuwindow": "Canvas/Menuwindow"}}]}]})";

// Bit depth and colour type come from the file's own header, since the decoder is asked for three
// channels and its output would look the same for a file with alpha.
struct Png {
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::vector<unsigned char> rgb;  // decoded
  // The colour at pixel (x, y), as 0xRRGGBB.
  unsigned at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return (unsigned{rgb[i]} << 16) | (unsigned{rgb[i + 1]} << 8) | unsigned{rgb[i + 2]};
  }
};

// Gives nothing for a file that is missing, too short, without the PNG signature or not decodable,
// so a test can simply assert on the result.
std::optional<Png> read_png(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes are the 8 of the signature and the 25 of the header chunk: 4 for its length, 4 for
  // its type, 13 of data and 4 of checksum. The data thus starts at byte 16, with the width there,
  // the height at 20, the bit depth at 24 and the colour type at 25.
  if (bytes.size() < 33 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return std::nullopt;
  // PNG stores its numbers with the highest byte first.
  auto be32 = [&](size_t at) { return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]; };
  Png png;
  png.width = be32(16);
  png.height = be32(20);
  png.bit_depth = bytes[24];
  png.colour_type = bytes[25];
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
  if (!data) return std::nullopt;
  // Copied into the vector, so that the decoder's buffer can be released right away.
  png.rgb.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  stbi_image_free(data);
  return png;
}

class Sharing : public ::testing::Test {
 protected:
  // The screen is taller than the canvas, 2340 rows against 1920, so that the shared picture must
  // also show the bars.
  void SetUp() override {
    content.settings(links_settings());
    content.scene("veskroom1", scene(kRoom));
    content.scene("empty", scene(""));
    platform::HeadlessOptions options;
    options.screen.width = 1080;
    options.screen.height = 2340;
    game.emplace(content.path(), std::nullopt, options);
    game->load("veskroom1");
    game->frames(1);
  }
  std::filesystem::path shot() { return game->data_dir() / "cache" / "shared img.png"; }
  // Hands out only the shares recorded since the last call, so a test that needs an entry twice
  // has to keep the result.
  std::vector<nlohmann::json> shares() { return game->platform().recorder().take_new("shares"); }
  FixtureContent content;
  std::optional<TestGame> game;
};

// Frames last 1/60 s. The menu reaches its closed place on frame 48, which is 0.8 s, and after 48
// + 11 = 59 frames there is still no file. The 60th makes the full second and brings the picture
// and the share together.
TEST_F(Sharing, OneSecondAfterTheTapTheFinishedFrameWithoutTheMenuIsShared) {
  ASSERT_TRUE(game->call("Share.GoShare"));
  EXPECT_EQ(game->sounds(), std::vector<int>{}) << "no sound";
  game->frames(47);
  EXPECT_NE(pos(*game, "Menuwindow").x, 3000);
  game->frames(1);
  EXPECT_EQ(pos(*game, "Menuwindow"), (engine::Vec3{3000, 0, 0})) << "the menu's closed place after 0.8 s";
  game->frames(11);
  EXPECT_FALSE(std::filesystem::exists(shot())) << "nothing before 1 s";
  EXPECT_TRUE(shares().empty());
  game->frames(1);

  auto sent = shares();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["file"], shot().string());
  EXPECT_EQ(sent[0]["subject"], "Share");
  EXPECT_EQ(sent[0]["text"], "https://links.test/store_page");
  EXPECT_EQ(sent[0]["mime_type"], "");
  EXPECT_EQ(sent[0]["title"], "");

  auto png = read_png(shot());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 1080);
  EXPECT_EQ(png->height, 2340);
  EXPECT_EQ(png->bit_depth, 8);
  EXPECT_EQ(png->colour_type, 2) << "RGB without alpha";
  // The canvas is letterboxed into the taller screen: 210 black rows above and below.
  EXPECT_EQ(png->at(540, 100), 0x000000u);
  EXPECT_EQ(png->at(540, 1170), 0xFF0000u) << "the room, not the blue menu";
  EXPECT_EQ(png->at(540, 2300), 0x000000u);
  // No temporary file may be left beside the finished picture.
  EXPECT_FALSE(std::filesystem::exists(shot().string() + ".tmp"));
}

TEST_F(Sharing, EachShareReplacesTheFileAndTwoTapsMakeTwoShares) {
  ASSERT_TRUE(game->call("Share.GoShare"));
  game->frames(10);
  ASSERT_TRUE(game->call("Share.GoShare"));
  game->frames(49);  // the first one's capture frame
  ASSERT_EQ(shares().size(), 1u);
  EXPECT_EQ(read_png(shot())->at(540, 1170), 0xFF0000u);
  // Repainting the room tells the two pictures apart: green in the file afterwards proves that the
  // second share wrote it anew.
  game->find("Room")->image->tint = {0, 1, 0, 1};
  game->frames(11);
  EXPECT_EQ(shares().size(), 1u) << "the second share, independent of the first";
  EXPECT_EQ(read_png(shot())->at(540, 1170), 0x00FF00u);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(shot().parent_path())) names.push_back(e.path().filename());
  // The cache folder holds this one file only, so the second picture took the place of the first
  // and left nothing else behind.
  EXPECT_EQ(names, std::vector<std::string>{"shared img.png"});
}

TEST_F(Sharing, LeavingTheSceneBeforeTheCaptureCancelsIt) {
  ASSERT_TRUE(game->call("Share.GoShare"));
  game->frames(30);
  // Half a second after the tap the object with the Share component goes away with its scene. The
  // 90 frames that follow run well past the moment of the capture, and the empty log shows that
  // cancelling is not reported as an error.
  game->engine().load_scene("empty");
  game->frames(90);
  EXPECT_FALSE(std::filesystem::exists(shot()));
  EXPECT_TRUE(shares().empty());
  EXPECT_EQ(game->log(), std::vector<std::string>{});
}

// Each case damages the cache folder in its own way, after the game has started and before the
// share.
struct FailureCase {
  const char* name;
  std::function<void(const std::filesystem::path& cache)> spoil;
};

class ShareFailure : public Sharing, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ShareFailure, AFailedWriteStopsTheShareWithoutTheSheet) {
  GetParam().spoil(game->data_dir() / "cache");
  // Reading the log also empties it, so the single line expected later can only come from the
  // share.
  game->log();
  ASSERT_TRUE(game->call("Share.GoShare"));
  // Ten frames more than the 60 until the capture, so the failed write has certainly happened.
  game->frames(70);
  EXPECT_TRUE(shares().empty());
  auto log = game->log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("nothing shared"), std::string::npos) << log[0];
  // The game goes on: the next frame runs and the scene is the same.
  game->frames(1);
  EXPECT_EQ(game->engine().scene_name(), "veskroom1");
}

INSTANTIATE_TEST_SUITE_P(Cases, ShareFailure,
                         ::testing::Values(FailureCase{"NoCacheFolder",
                                                       [](const auto& cache) { std::filesystem::remove_all(cache); }},
                                           FailureCase{"AFolderInTheWay",
                                                       [](const auto& cache) {
                                                         // A folder takes the name of the picture, and the
                                                         // folder inside it keeps it from being empty, so it
                                                         // can be neither written as a file nor removed with
                                                         // a simple delete.
                                                         std::filesystem::create_directories(cache / "shared img.png" / "x");
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses a game of its own, because the one from the fixture already has its links set. The missing
// setting does not stop the share: it goes out with an empty text, and one log line names the key.
TEST_F(Sharing, WithoutTheStorePageSettingTheShareGoesWithoutText) {
  FixtureContent bare;  // no links at all
  bare.scene("veskroom1", scene(kRoom));
  TestGame g(bare.path());
  g.load("veskroom1");
  g.log();
  ASSERT_TRUE(g.call("Share.GoShare"));
  g.frames(60);
  auto sent = g.platform().recorder().take_new("shares");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["text"], "");
  auto log = g.log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("store_page"), std::string::npos);
}

}  // namespace
}  // namespace shell_tests
