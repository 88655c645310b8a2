// What a fixture scene looks like in the window: bars, tints, clipping, CJK glyphs,
// letter fades, placeholders for broken pictures.
#include <SDL.h>

#include "engine/engine.h"
#include "platform/sdl/text.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace sdl_test {
namespace {

// 600 x 800 fits the canvas at 800 / 1920 with bars 75 pixels wide left and right.
constexpr int kW = 600, kH = 800;
constexpr float kScale = 800.0f / 1920.0f;
constexpr float kBar = 75;
int px(float canvas_x) { return static_cast<int>(kBar + canvas_x * kScale); }
int py(float canvas_y) { return static_cast<int>(canvas_y * kScale); }

const Pixel kBackground{51, 51, 102};

const char* kScene = R"({"objects": [
  {"name": "Canvas", "stretch": true, "children": [
    {"name": "Background", "stretch": true, "image": {"tint": [0.2, 0.2, 0.4, 1]}},
    {"name": "Orange", "size": [400, 400], "pos": [-200, 400], "image": {"picture": "white.png", "tint": [1, 0.5, 0, 1]}},
    {"name": "HalfRed", "size": [200, 200], "pos": [300, 400], "image": {"picture": "red.png", "tint": [1, 1, 1, 0.5]}},
    {"name": "Mask", "size": [400, 200], "pos": [0, -200], "clip": true, "children": [
      {"name": "Wide", "size": [1000, 200], "label": {"text": "MMMMMM", "size": 160, "color": [1, 1, 1, 1],
                                                     "align": "center", "valign": "middle"}}]},
    {"name": "Ri", "size": [300, 300], "pos": [-300, -650], "label": {"text": "日", "size": 200, "color": [1, 1, 1, 1]}},
    {"name": "Hon", "size": [300, 300], "pos": [0, -650], "label": {"text": "본", "size": 200, "color": [1, 1, 1, 1]}},
    {"name": "Tofu", "size": [300, 300], "pos": [300, -650], "label": {"text": "\ue000", "size": 200, "color": [1, 1, 1, 1]}},
    {"name": "Fade", "size": [1000, 150], "pos": [0, -350], "label": {"text": "HHHHHHHH", "size": 100, "color": [1, 1, 1, 1]}},
    {"name": "Missing", "size": [200, 200], "pos": [-300, 0], "image": {"picture": "nowhere.png"}},
    {"name": "Broken", "size": [200, 200], "pos": [300, 0], "image": {"picture": "broken.png"}}
  ]}]})";

class DrawingTest : public SdlTest {
 protected:
  void SetUp() override {
    write_picture(art() / "white.png", 64, 64, 255, 255, 255);
    write_picture(art() / "red.png", 64, 64, 255, 0, 0);
    content_.file("art/broken.png", "this is not a picture");
    content_.scene("fixture", kScene);
    platform_ = open(kW, kH);
    ASSERT_TRUE(platform_);
    engine_ = std::make_unique<engine::Engine>(*platform_, content_.path());
    ASSERT_EQ(engine_->load_scene_now("fixture"), "");
  }
  platform::RgbImage shot() {
    engine_->frame();
    auto image = platform_->capture_screen();
    EXPECT_TRUE(image);
    return image ? *image : platform::RgbImage{};
  }
  // Bright pixels in a rectangle of the screenshot, row by row ('#' or '.').
  static std::string ink(const platform::RgbImage& image, int x0, int y0, int x1, int y1) {
    std::string out;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) out += pixel_at(image, x, y).r > 160 ? '#' : '.';
    return out;
  }
  static long count(const std::string& s) { return std::count(s.begin(), s.end(), '#'); }

  std::unique_ptr<platform::sdl::SdlPlatform> platform_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(DrawingTest, ColoursLandWhereTheSceneSays) {
  auto image = shot();
  ASSERT_EQ(image.width, kW);
  ASSERT_EQ(image.height, kH);
  struct Case {
    const char* what;
    int x, y;
    Pixel want;
  };
  const Case cases[] = {
      {"left bar", 10, 400, {0, 0, 0}},
      {"right bar", kW - 10, 400, {0, 0, 0}},
      {"first canvas column", px(2), 400, kBackground},
      {"tinted sprite", px(340), py(560), {255, 128, 0}},
      {"half transparent sprite", px(840), py(560), {153, 25, 51}},
      {"beside the sprites", px(540), py(300), kBackground},
  };
  for (const auto& c : cases) EXPECT_TRUE(near(pixel_at(image, c.x, c.y), c.want)) << c.what << ": " << pixel_at(image, c.x, c.y);
}

TEST_F(DrawingTest, TextIsCutAtItsMask) {
  auto image = shot();
  // The label spans canvas x 40..1040; its mask 340..740 (y 1060..1260).
  std::string inside = ink(image, px(345), py(1070), px(735), py(1250));
  std::string left = ink(image, px(60), py(1070), px(330), py(1250));
  std::string right = ink(image, px(750), py(1070), px(1020), py(1250));
  EXPECT_GT(count(inside), 100);
  EXPECT_EQ(count(left), 0);
  EXPECT_EQ(count(right), 0);
  EXPECT_TRUE(near(pixel_at(image, px(200), py(1160)), kBackground));
}

TEST_F(DrawingTest, CjkLettersAreGlyphsNotBoxes) {
  platform::sdl::TextRenderer chain(nullptr, platform::sdl::default_font_files(content_.path()), nullptr);
  ASSERT_TRUE(chain.has_fonts());
  EXPECT_NE(chain.font_for(U'日'), chain.font_for(U'A')) << "the Latin font has no CJK: another font must draw it";
  EXPECT_NE(chain.font_for(U'본'), chain.font_for(U'A'));

  auto image = shot();
  // Boxes around the three labels' first letters (the labels' tops are at canvas y 1460).
  auto letter = [&](float left) { return ink(image, px(left), py(1465), px(left) + 80, py(1465) + 90); };
  std::string ri = letter(90), hon = letter(390), tofu = letter(690);
  EXPECT_GT(count(ri), 200);
  EXPECT_GT(count(hon), 200);
  EXPECT_NE(ri, hon) << "two different letters drew the same shape";
  EXPECT_NE(ri, tofu);
  EXPECT_NE(hon, tofu);
}

// Fonts open when a letter needs them (or, the first face, ahead when asked): Latin text
// never opens the large CJK face, and a face that will not open (a wrong index into a
// collection) is skipped with one line.
TEST_F(DrawingTest, FontFacesOpenOnlyWhenALetterNeedsThem) {
  auto faces = platform::sdl::default_font_files(content_.path());
  ASSERT_GE(faces.size(), 2u);
  std::vector<std::string> log;
  std::vector<platform::sdl::FontFace> chain_faces = {platform::sdl::FontFace{faces[0].file, 99}};
  chain_faces.insert(chain_faces.end(), faces.begin(), faces.end());
  platform::sdl::TextRenderer chain(nullptr, chain_faces, [&](const std::string& line) { log.push_back(line); });
  EXPECT_EQ(chain.faces_opened(), 0u) << "fonts were opened before any text";
  EXPECT_EQ(chain.font_for(U'A'), 1);
  EXPECT_EQ(chain.faces_opened(), 1u) << "Latin text opened more than the Latin face";
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("face 99"), std::string::npos) << log[0];
  EXPECT_GT(chain.font_for(U'日'), 1);
  EXPECT_EQ(chain.faces_opened(), 2u);
  chain.font_for(U'B');
  EXPECT_EQ(log.size(), 1u) << "the broken face was tried again";

  // Opened ahead (while the window opens), the first face is the one Latin text then
  // uses, and nothing more opens for it; a first face that will not open is told once,
  // when the fonts are first used, and its letters go to the next face.
  std::vector<std::string> ahead_log;
  auto keep = [&](const std::string& line) { ahead_log.push_back(line); };
  platform::sdl::TextRenderer good(nullptr, faces, keep);
  good.open_first_face_ahead();
  EXPECT_EQ(good.faces_opened(), 1u) << "the first face was not opened ahead";
  EXPECT_EQ(good.font_for(U'A'), 0);
  EXPECT_EQ(good.faces_opened(), 1u);
  EXPECT_TRUE(ahead_log.empty());
  platform::sdl::TextRenderer broken(nullptr, chain_faces, keep);
  broken.open_first_face_ahead();
  EXPECT_EQ(broken.font_for(U'A'), 1);
  ASSERT_EQ(ahead_log.size(), 1u);
  EXPECT_NE(ahead_log[0].find("face 99"), std::string::npos) << ahead_log[0];
  broken.font_for(U'B');
  EXPECT_EQ(ahead_log.size(), 1u) << "the broken face was tried again";
}

// Fonts that arrive after the start (a browser fetches the large ones after the first
// frame): letters no font drew are looked for again, and the texts on screen are drawn
// again with the new chain from the frame after the arrival.
TEST_F(DrawingTest, FontsThatArriveLaterAreUsedAndTheTextsRedrawn) {
  const std::filesystem::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::filesystem::path cjk = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  platform::sdl::TextRenderer chain(nullptr, {{latin, 0}}, nullptr);
  EXPECT_EQ(chain.measure("A日", 40, 0).missing, U"日");
  chain.set_fonts({{latin, 0}, {cjk, 0}});
  EXPECT_EQ(chain.measure("A日", 40, 0).missing, U"") << "a letter missing before the new chain is still missing";
  EXPECT_EQ(chain.font_for(U'日'), 1);

  bool arriving = true;
  platform::sdl::SdlOptions options;
  options.fonts_arriving = [&] { return arriving; };
  engine_.reset();
  platform_ = open(kW, kH, options);
  ASSERT_TRUE(platform_);
  engine_ = std::make_unique<engine::Engine>(*platform_, content_.path());
  ASSERT_EQ(engine_->load_scene_now("fixture"), "");
  // A screenshot draws the last list again with the chain as it is now, so it cannot tell
  // whether the frame itself was drawn again: the frames put on screen tell that.
  struct Frame {
    long presented;
    std::string ink;
  };
  auto frame = [&] {
    long before = platform_->frames_presented();
    std::string drawn = ink(shot(), px(345), py(1070), px(735), py(1250));
    return Frame{platform_->frames_presented() - before, drawn};
  };
  Frame first = frame();
  ASSERT_EQ(first.presented, 1);
  ASSERT_GT(count(first.ink), 100);
  // The content's own fonts come first in the chain: a serif face draws the label's M.
  std::filesystem::create_directories(content_.path() / "fonts");
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", content_.path() / "fonts" / "1-Serif.ttf");
  Frame waiting = frame();
  EXPECT_EQ(waiting.presented, 0) << "an unchanged frame was put on screen again";
  EXPECT_EQ(waiting.ink, first.ink) << "the chain changed before the fonts were said to be in";
  arriving = false;
  Frame arrived = frame();
  EXPECT_EQ(arrived.presented, 1) << "the frame after the fonts arrived was not drawn again";
  EXPECT_NE(arrived.ink, first.ink) << "the label is not drawn with the font that arrived";
  EXPECT_GT(count(arrived.ink), 100);
  Frame idle = frame();
  EXPECT_EQ(idle.presented, 0);
  EXPECT_EQ(idle.ink, arrived.ink);
}

TEST_F(DrawingTest, LetterFadeDrawsOnlyTheVisibleLettersAtTheirAlpha) {
  engine::Object* fade = engine_->scene().find("Fade");
  ASSERT_TRUE(fade && fade->label);
  // Label box: canvas x 40..1040, y 1235..1385; eight letters of about 77 canvas units
  // (the third from x 194 to 271).
  auto half = [&](const platform::RgbImage& im, bool left) {
    return left ? ink(im, px(40), py(1240), px(190), py(1380)) : ink(im, px(200), py(1240), px(1040), py(1380));
  };
  auto all = shot();
  EXPECT_GT(count(half(all, true)), 50);
  EXPECT_GT(count(half(all, false)), 50);

  fade->label->visible_letters = 2;
  auto two = shot();
  EXPECT_EQ(half(two, true), half(all, true));
  EXPECT_EQ(count(half(two, false)), 0);

  fade->label->visible_letters = -1;
  fade->label->letter_alpha = {1, 1, 0.5f, 0, 0, 0, 0, 0};
  auto faded = shot();
  int brightest_third = 0;
  for (int y = py(1240); y < py(1380); ++y)
    for (int x = px(200); x < px(265); ++x) brightest_third = std::max(brightest_third, pixel_at(faded, x, y).r);
  EXPECT_NEAR(brightest_third, (255 + kBackground.r) / 2, 20) << "the third letter at half alpha";
  EXPECT_EQ(count(ink(faded, px(280), py(1240), px(1040), py(1380))), 0);
}

TEST_F(DrawingTest, MissingAndBrokenPicturesDrawThePlaceholderAndLogOnce) {
  auto image = shot();
  shot();
  shot();
  for (float cx : {240.0f, 840.0f}) {
    // The placeholder: magenta and black squares, nothing of the background.
    Pixel a = pixel_at(image, px(cx - 50), py(910)), b = pixel_at(image, px(cx + 50), py(910));
    EXPECT_TRUE(near(a, {255, 0, 255}) || near(a, {0, 0, 0})) << a;
    EXPECT_TRUE(near(b, {255, 0, 255}) || near(b, {0, 0, 0})) << b;
    EXPECT_FALSE(near(a, b)) << "one square of each colour";
  }
  auto lines = platform_->recorder().all("log");
  int missing = 0, broken = 0;
  for (const auto& l : lines) {
    std::string s = l.get<std::string>();
    missing += s.find("nowhere.png") != std::string::npos;
    broken += s.find("broken.png") != std::string::npos;
  }
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(broken, 1);
}

}  // namespace
}  // namespace sdl_test
