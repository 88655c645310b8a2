// The window platform's share sheet and house ads: a shared picture lands in the pictures
// folder as 24-bit PNG and the log says where; the game's banners are drawn over the
// frame at their placements, and what a banner or a card takes never reaches the game.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "engine/engine.h"
#include "game/ads/house_promos.h"
#include "game/state/flag_stores.h"
#include "tests/game/state/managers_fixture.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace sdl_test {

// The game's button beneath the strip counts the taps that reach it.
class AdTapProbe : public engine::Component {
 public:
  int taps = 0;
  void Count(int) { ++taps; }
  // Scenes reach the method by this name: the button in ads_scene names "AdTapProbe.Count" as its
  // op.
  static void describe(engine::TypeBuilder<AdTapProbe>& t) { t.op("Count", &AdTapProbe::Count); }
};
ENGINE_COMPONENT(AdTapProbe);

namespace {

// With an error code the iterator does not throw on a folder that does not exist; the loop then
// runs zero times and the list is empty. The share tests need this, since the pictures folder may
// not have been made yet. Sorting gives a fixed order, because directory order is unspecified.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// The type is checked before get<std::string>(), which throws on a value that is not a string.
bool any_line_contains(const std::vector<nlohmann::json>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const nlohmann::json& l) { return l.is_string() && l.get<std::string>().find(part) != std::string::npos; });
}

constexpr const char* kStorePage = "https://example.com/earlier-room";
constexpr const char* kGamesApp = "https://example.com/maker";

// The raw string is cut open around kGamesApp and kStorePage, so the tests compare with the very
// constants the settings were built from.
std::string settings_json() {
  return std::string(R"({"ads": {
    "return_interstitial": "house-test/11", "title_interstitial": "house-test/22",
    "bottom_banner": "house-test/33", "top_banner": "house-test/44",
    "video_media": "media0000000000000000000000000001", "video_zone": "zone00000000000000000000000000001"},
  "links": {"privacy_policy_ja": "https://example.com/ja", "privacy_policy_en": "https://example.com/en",
    "bbs": "https://example.com/bbs", "twitter": "https://example.com/t", "facebook": "https://example.com/f",
    "youtube": "https://example.com/y", "games_app": ")") +
         kGamesApp + R"(", "hint_video": "https://example.com/hint", "store_page": ")" + kStorePage + R"("}})";
}

// ---- the share sheet ------------------------------------------------------------------

class ShareSheetTest : public SdlTest {
 protected:
  // The platform reads time through the lambda, so time stands still unless a test moves seconds_.
  // The pictures folder is a subfolder of the temporary directory that is not created here.
  void SetUp() override {
    platform::sdl::SdlOptions o;
    o.pictures_dir = pictures_.path() / "Pictures";
    o.clock = [this] { return seconds_; };
    platform_ = open(540, 960, o);
    ASSERT_TRUE(platform_);
  }
  std::filesystem::path folder() const { return pictures_.path() / "Pictures"; }
  // One frame of the engine, 1/60 s later on the platform's clock.
  void frame(engine::Engine& engine) {
    // The clock moves before the frame runs, so the frame already sees the new time.
    seconds_ += 1.0 / 60;
    engine.frame();
  }

  // Members are destroyed in reverse order: platform_ goes first, while the clock value its lambda
  // reads and the temporary folder still exist. Keep platform_ last.
  double seconds_ = 0;
  testing_support::TempDir pictures_;
  std::unique_ptr<platform::sdl::SdlPlatform> platform_;
};

TEST_F(ShareSheetTest, SavesTheHandedPictureAs24BitPngWithItsTextAndSaysWhere) {
  // Handed over with an alpha channel: what is saved has none.
  std::filesystem::path handed = platform_->cache_dir() / "shared img.png";
  write_picture(handed, 40, 30, 200, 40, 10, 128);
  platform::ShareSheet* sheet = platform_->share_sheet();
  ASSERT_NE(sheet, nullptr);
  // Reading the channel moves its mark past whatever was logged while the window opened, so the
  // take_new below returns only what the two shares wrote.
  platform_->recorder().take_new("log");
  // The same file is shared twice, first with a text and then without type or text. This checks in
  // one go that saved names do not collide and that only a share with text leaves a note.
  sheet->open({handed, "image/png", "Share", kStorePage, ""});
  sheet->open({handed, "", "Share", "", ""});

  auto saved = files_in(folder());
  ASSERT_EQ(saved.size(), 3u) << "two pictures and the first one's text";
  const auto& shares = platform_->recorder().all("shares");
  ASSERT_EQ(shares.size(), 2u);
  std::filesystem::path first = shares[0]["saved"].get<std::string>();
  std::filesystem::path second = shares[1]["saved"].get<std::string>();
  EXPECT_NE(first, second) << "a second share must not replace the first";
  EXPECT_EQ(first.parent_path(), folder());
  EXPECT_EQ(shares[0]["file"], handed.string());
  EXPECT_EQ(shares[0]["subject"], "Share");
  EXPECT_EQ(shares[0]["text"], kStorePage);

  std::string png = read_file(first);
  // A PNG starts with an 8-byte signature and the 25-byte IHDR chunk, 33 bytes together. Inside it
  // the width is at byte 16, the height at 20, the bit depth at 24 and the colour type at 25, so
  // this check must come before those reads.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(be32(png, 16), 40u);
  EXPECT_EQ(be32(png, 20), 30u);
  EXPECT_EQ(png[24], 8) << "8 bits a channel";
  EXPECT_EQ(png[25], 2) << "colour type 2: RGB without alpha";
  SDL_Surface* back = IMG_Load(first.c_str());
  ASSERT_NE(back, nullptr) << IMG_GetError();
  // The loader picks its own pixel format, so the picture is converted to three bytes a pixel in
  // R, G, B order before raw bytes are read.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(back);
  ASSERT_NE(rgb, nullptr);
  // Row 15, column 20 is the middle of the 40 x 30 picture. Rows are stepped by pitch, not by
  // width * 3, because a surface may pad its rows.
  const auto* px = static_cast<const std::uint8_t*>(rgb->pixels) + 15 * rgb->pitch + 20 * 3;
  // The match is exact, so alpha was dropped and not blended in: at alpha 128 over black, the red
  // of 200 would have come out near 100.
  EXPECT_EQ((Pixel{px[0], px[1], px[2]}), (Pixel{200, 40, 10})) << "the colour handed over";
  SDL_FreeSurface(rgb);

  std::filesystem::path note = first;
  note.replace_extension(".txt");
  EXPECT_EQ(read_file(note), std::string(kStorePage) + "\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(second).replace_extension(".txt"))) << "no text, no note";

  auto log = platform_->recorder().take_new("log");
  EXPECT_TRUE(any_line_contains(log, first.string())) << "the player is told where the picture went";
  EXPECT_TRUE(any_line_contains(log, second.string()));
  EXPECT_NE(shares[0]["notice"].get<std::string>().find(first.string()), std::string::npos);
}

TEST_F(ShareSheetTest, NothingUsableHandedOverSavesNothingAndSaysWhy) {
  content_.file("not-a-picture.png", "this is not a picture");
  // A folder with a picture's name exists on disk, so a mere test for existence would let it
  // through.
  std::filesystem::create_directories(data_.path() / "a-folder.png");
  struct Case {
    const char* what;
    std::filesystem::path file;
  };
  const Case cases[] = {
      {"no file", {}},
      {"missing file", data_.path() / "nowhere.png"},
      {"not a picture", content_.path() / "not-a-picture.png"},
      {"a folder", data_.path() / "a-folder.png"},
  };
  for (const auto& c : cases) {
    // Each case reads both channels up to their marks, so the counts of one below belong to this
    // case alone.
    platform_->recorder().take_new("log");
    platform_->share_sheet()->open({c.file, "image/png", "Share", kStorePage, ""});
    EXPECT_FALSE(platform_->desktop_share_sheet().last().ok) << c.what;
    auto log = platform_->recorder().take_new("log");
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_NE(log[0].get<std::string>().find("Nothing to share"), std::string::npos) << c.what << ": " << log[0];
    auto shares = platform_->recorder().take_new("shares");
    ASSERT_EQ(shares.size(), 1u) << c.what;
    // A refused share is still recorded, with an empty "saved" in place of a path.
    EXPECT_EQ(shares[0]["saved"], "") << c.what;
    EXPECT_TRUE(files_in(folder()).empty()) << c.what;
  }
}

TEST_F(ShareSheetTest, TheGamesShareSavesTheFrameItDrew) {
  content_.settings(settings_json());
  content_.scene("share", R"({"objects": [
    {"name": "Sharer", "components": [{"type": "Share"}]},
    {"name": "Canvas", "stretch": true, "children": [
      {"name": "Background", "stretch": true, "image": {"tint": [0, 0.8, 0.2, 1]}}]}]})");
  engine::Engine engine(*platform_, content_.path());
  // The call returns an error text; an empty one means that the scene loaded.
  ASSERT_EQ(engine.load_scene_now("share"), "");
  // This frame runs without moving the clock, so the scene has had a frame before the share is
  // asked for at time 0.
  engine.frame();
  engine::Component* share = engine.scene().find_first("Share");
  ASSERT_NE(share, nullptr);
  std::string error;
  ASSERT_TRUE(engine.call(*share, "GoShare", std::nullopt, &error)) << error;
  // The capture comes a second after the call, on the platform's clock.
  for (int k = 0; k < 55; ++k) frame(engine);
  // 55 frames of 1/60 s make about 0.92 s, still short of the second. The loop below allows ten
  // more, up to about 1.08 s, and stops as soon as a share is recorded.
  EXPECT_TRUE(platform_->recorder().all("shares").empty()) << "shared before its second had passed";
  for (int k = 0; k < 10 && platform_->recorder().all("shares").empty(); ++k) frame(engine);
  const auto& shares = platform_->recorder().all("shares");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0]["text"], kStorePage);
  std::filesystem::path saved = shares[0]["saved"].get<std::string>();
  ASSERT_FALSE(saved.empty()) << shares[0];
  std::string png = read_file(saved);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(be32(png, 16), 540u);
  EXPECT_EQ(be32(png, 20), 960u);
  EXPECT_EQ(png[25], 2);
  SDL_Surface* back = IMG_Load(saved.c_str());
  ASSERT_NE(back, nullptr);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(back);
  ASSERT_NE(rgb, nullptr);
  // The centre of the 540 x 960 frame. The background tint 0, 0.8, 0.2 times 255 gives 0, 204, 51;
  // near() leaves room for rounding.
  const auto* px = static_cast<const std::uint8_t*>(rgb->pixels) + 480 * rgb->pitch + 270 * 3;
  EXPECT_TRUE(near(Pixel{px[0], px[1], px[2]}, Pixel{0, 204, 51})) << Pixel{px[0], px[1], px[2]};
  SDL_FreeSurface(rgb);
}

// ---- house ads ------------------------------------------------------------------------

const Pixel kGreen{0, 204, 51};        // the game's background
const Pixel kButton{204, 0, 204};      // the game's button along the bottom
const Pixel kStrip{26, 31, 51};        // the banner strip
const Pixel kBadge{255, 204, 26};      // its "AD" badge

// A placement, over a green background and a button filling the canvas's lowest 300
// units (window pixels 810..960 at half scale).
std::string ads_scene(const std::string& placement) {
  // The button is centred 810 units below the middle of a 1920-unit canvas and is 300 high, so it
  // spans -960 to -660, the lowest 300 units. The placement string serves as both object name and
  // component type, so it must be a registered component such as AdFooter or AdHeader.
  return state_tests::scene_with_managers(
      R"({"name": "Probe", "components": [{"type": "AdTapProbe"}]},
         {"name": "Canvas", "stretch": true, "children": [
           {"name": "Background", "stretch": true, "image": {"tint": [0, 0.8, 0.2, 1]}},
           {"name": "Button", "size": [1080, 300], "pos": [0, -810], "image": {"tint": [0.8, 0, 0.8, 1]},
            "button": [{"op": "AdTapProbe.Count", "object": "Probe", "arg": 1}]}]},
         {"name": ")" + placement + R"(", "components": [{"type": ")" + placement + R"("}]})");
}

class HouseAdsTest : public SdlTest {
 protected:
  // Only content is written here. The window and engine are made in start(), so that one test can
  // open several in turn with different safe areas.
  HouseAdsTest() {
    content_.settings(settings_json());
    content_.scene("setup", state_tests::scene_with_managers());
    content_.scene("footer", ads_scene("AdFooter"));
    content_.scene("header", ads_scene("AdHeader"));
  }
  // The window, and the scene after its banner has had time to load.
  void start(const std::string& scene, std::optional<platform::RectPx> safe_area = std::nullopt) {
    platform::sdl::SdlOptions o;
    o.safe_area = safe_area;
    // A load takes two frames here, and start() ends with four, so the banner is in before a test
    // looks at it.
    o.house_ads.load_frames = 2;
    o.house_ads.promos = game::house_promos(nlohmann::json::parse(settings_json()));
    platform_ = open(540, 960, o);
    ASSERT_TRUE(platform_);
    engine_ = std::make_unique<engine::Engine>(*platform_, content_.path());
    ASSERT_EQ(engine_->load_scene_now("setup"), "");
    // The manager comes from the "setup" scene, which is why that one loads first. The flag is
    // then already set when the scene with the placement loads.
    game::GdManager::Instance(*engine_)->flags.set(game::Consent::NonPersonalAds, false);
    ASSERT_EQ(engine_->load_scene_now(scene), "");
    drain();
    frames(4);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame();
  }
  void drain() {
    // Pumping first moves what the system still holds into SDL's queue. Flushing alone would leave
    // those events to turn up in a later frame, among the test's own clicks.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window queued
  }
  // Takes window pixels, not canvas units. The event is only queued: a frame must run before its
  // effect can be checked. Only the press is sent, with no release.
  void click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // A failed capture is reported as a test failure and gives an empty image, so a caller should
  // check the size before reading pixels, as the banner test does.
  platform::RgbImage shot() {
    auto image = platform_->capture_screen();
    EXPECT_TRUE(image);
    return image ? *image : platform::RgbImage{};
  }
  // Needs a scene made by ads_scene to be loaded; "setup" has no probe to find.
  int probe_taps() { return engine_->scene().find_first<AdTapProbe>()->taps; }
  // False both when the scene has no such component and when the engine does not carry out the op.
  bool call(const std::string& type, const std::string& op) {
    engine::Component* c = engine_->scene().find_first(type);
    return c && engine_->call(*c, op, std::nullopt);
  }

  // The engine is built on a reference to the platform, so it is declared after it and thereby
  // destroyed before it.
  std::unique_ptr<platform::sdl::SdlPlatform> platform_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(HouseAdsTest, BannersAreDrawnOverTheFrameAtTheirPlacements) {
  // A 540-pixel-wide window at one pixel per unit asks for a 540 x 81 strip.
  struct Case {
    const char* scene;
    std::optional<platform::RectPx> safe_area;
    // A footer's top is the bottom edge minus 81: 960 - 81 = 879 for the full window, and 60 + 840
    // - 81 = 819 in the safe area. A header starts at the top edge, 0 or 60.
    int strip_top;   // window rows strip_top .. strip_top + 80
    Pixel outside;   // just beyond the strip's inner edge
    // Nine rows off the strip's inner edge: 870 above a strip starting at 879, or 90 below one
    // whose last row is 80.
    int outside_y;
  };
  const Case cases[] = {
      {"footer", std::nullopt, 879, kButton, 870},
      {"header", std::nullopt, 0, kGreen, 90},
      {"footer", platform::RectPx{0, 60, 540, 840}, 819, kButton, 810},  // above the safe area's bottom
      {"header", platform::RectPx{0, 60, 540, 840}, 60, kGreen, 150},   // below its top
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.safe_area ? " in a safe area" : ""));
    start(c.scene, c.safe_area);
    EXPECT_TRUE(any_line_contains(platform_->recorder().all("ads"), "loaded #")) << "the calls are recorded in \"ads\"";
    auto image = shot();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    int mid = c.strip_top + 40;
    // Samples five pixels from either side show that the strip spans the whole width; they also
    // keep clear of whatever is drawn in its middle.
    EXPECT_TRUE(near(pixel_at(image, 535, mid), kStrip)) << "right end of the strip: " << pixel_at(image, 535, mid);
    EXPECT_TRUE(near(pixel_at(image, 5, mid), kStrip)) << "left end of the strip: " << pixel_at(image, 5, mid);
    EXPECT_TRUE(near(pixel_at(image, 15, c.strip_top + 20), kBadge)) << "the badge: " << pixel_at(image, 15, c.strip_top + 20);
    // This row and the one at +79 each lie one row inside the strip's edges, so a strip of the
    // wrong height or offset shows up.
    EXPECT_TRUE(near(pixel_at(image, 535, c.strip_top + 1), kStrip)) << "first row";
    EXPECT_TRUE(near(pixel_at(image, 535, c.strip_top + 79), kStrip)) << "last row";
    EXPECT_TRUE(near(pixel_at(image, 270, c.outside_y), c.outside)) << "the game beside it: " << pixel_at(image, 270, c.outside_y);
    // The game drew none of it: the strip is the platform's.
    for (const auto& item : engine_->last_draw_list().items) EXPECT_NE(item.text, "AD");

    // Hidden, the strip is gone from the next frame on.
    ASSERT_TRUE(call(c.scene == std::string("footer") ? "AdFooter" : "AdHeader",
                     c.scene == std::string("footer") ? "FooterHide" : "HeaderHide"));
    frames(1);
    image = shot();
    // Comparing through std::string compares the text; two const char* would compare addresses. A
    // footer lies over the button and a header over the background, so that colour must come back.
    Pixel under = c.scene == std::string("footer") ? kButton : kGreen;
    EXPECT_TRUE(near(pixel_at(image, 270, mid), under)) << "after hiding: " << pixel_at(image, 270, mid);
    // The engine goes first because it refers to the platform. Left to the next start(), assigning
    // platform_ would destroy the old platform under a living engine.
    engine_.reset();
    platform_.reset();
  }
}

TEST_F(HouseAdsTest, ATapOnTheStripOpensItsPageAndNeverReachesTheButtonBeneath) {
  start("footer");
  struct Case {
    const char* what;
    // Window pixels. The strip covers rows 879 to 959 and the button 810 to 959, so row 880
    // belongs to the strip, while 850 and 812 are the button's alone.
    int x, y;
    bool reaches_button;
  };
  const Case cases[] = {
      {"middle of the strip", 270, 920, false},
      {"its badge", 40, 900, false},
      {"its top row", 500, 880, false},
      {"the button above the strip", 270, 850, true},
      {"the button's top row", 270, 812, true},
  };
  int want_taps = 0;
  size_t want_urls = 0;
  for (const auto& c : cases) {
    click(c.x, c.y);
    frames(1);
    // Each click raises exactly one of the two expected counts, and both are checked, so a tap
    // that went to both strip and button, or to neither, fails.
    if (c.reaches_button) ++want_taps;
    else ++want_urls;
    EXPECT_EQ(probe_taps(), want_taps) << c.what;
    EXPECT_EQ(platform_->recorder().all("urls").size(), want_urls) << c.what;
  }
  // Which promo the banner shows is left open; the page only has to be one of the two from the
  // settings.
  for (const auto& url : platform_->recorder().all("urls")) EXPECT_TRUE(url == kStorePage || url == kGamesApp) << url;

  // A console tap, in canvas units, meets the strip where a finger would.
  platform_->inject({platform::EventKind::Tap, 540, 1840});
  frames(1);
  EXPECT_EQ(probe_taps(), want_taps) << "an injected tap on the strip";
  // The canvas is drawn at half scale, so 1700 is window row 850, above the strip's top at 879.
  // The earlier 1840 is row 920, inside it.
  platform_->inject({platform::EventKind::Tap, 540, 1700});
  frames(1);
  EXPECT_EQ(probe_taps(), ++want_taps) << "an injected tap above it";

  // Without the banner the same spot is the button's.
  ASSERT_TRUE(call("AdFooter", "FooterHide"));
  // Hiding takes effect with the next frame, so one runs before the click on the same spot, 270,
  // 920, that opened a page earlier.
  frames(1);
  click(270, 920);
  frames(1);
  EXPECT_EQ(probe_taps(), ++want_taps);
}

TEST_F(HouseAdsTest, AFullScreenCardTakesEveryTapUntilItsCloseButton) {
  // The footer banner stays up beneath the card, so the test also shows that the card comes before
  // the strip in taking taps.
  start("footer");
  platform::HouseAdLayer& ads = platform_->house_ads();
  platform::AdHandle card = ads.interstitial_create("house-test/99");
  int closed = 0;
  // The callback is set before loading and showing, and counts calls, so a close reported twice
  // would fail as well.
  ads.interstitial_on_closed(card, [&] { ++closed; });
  ads.interstitial_load(card, {});
  // One frame more than the two a load takes.
  frames(3);
  ASSERT_TRUE(ads.interstitial_is_loaded(card));
  ads.interstitial_show(card);
  frames(1);

  auto image = shot();
  // Asked for after the card is shown and drawn. The button's place is computed for the current
  // screen, so the test takes it from the layer and does not fix coordinates.
  platform::Rect close = ads.close_button_rect(platform_->screen());
  ASSERT_FALSE(close.empty());
  int cx = static_cast<int>(close.x + close.w / 2), cy = static_cast<int>(close.y + close.h / 2);
  EXPECT_FALSE(near(pixel_at(image, 270, 850), kButton)) << "the card covers the game";

  // One point each on the button above the strip, on the strip, and on the bare background in the
  // middle of the window.
  for (auto [x, y] : {std::pair{270, 850}, std::pair{270, 920}, std::pair{270, 480}}) {
    click(x, y);
    frames(1);
  }
  EXPECT_EQ(probe_taps(), 0) << "the card took the taps";
  EXPECT_TRUE(platform_->recorder().all("urls").empty()) << "and the strip under it got none";
  EXPECT_EQ(closed, 0);

  click(cx, cy);
  frames(2);  // the close is delivered by the next poll
  EXPECT_EQ(closed, 1);
  // Zero stands for no card showing.
  EXPECT_EQ(ads.showing_interstitial(), 0);
  // The same point as the first click under the card. The count going from 0 to 1 also shows that
  // the taps the card took were dropped, not held back for later.
  click(270, 850);
  frames(1);
  EXPECT_EQ(probe_taps(), 1) << "with the card gone the button is reachable again";
}

}  // namespace
}  // namespace sdl_test
