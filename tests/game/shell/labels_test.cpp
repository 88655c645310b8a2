// Letter-by-letter fade, the filling image, and labels by system language.
#include <cmath>

#include <gtest/gtest.h>

#include "game/shell/labels.h"
#include "game/shell/language.h"
#include "tests/game/shell/shell_fixture.h"

namespace shell_tests {
namespace {

// ---- TextFader ----------------------------------------------------------------------

std::string fader_scene(const std::string& text, bool ignore_spaces, bool start_on_enable = true) {
  // Built as JSON and dumped, so that quotes or other special characters in the text are escaped
  // before it is pasted into the scene source.
  nlohmann::json label = {{"text", text}, {"size", 40}};
  // With a fade of 0.1 s and frames of 1/60 s, one letter takes about six frames, the figure that
  // the frame counts in these tests rest on.
  return scene(R"({"name": "Text", "size": [600, 100], "label": )" + label.dump() +
               R"(, "components": [{"type": "TextFader", "fields": {"IgnoreWhiteSpaces": )" +
               (ignore_spaces ? "true" : "false") + R"(, "StartOnEnable": )" + (start_on_enable ? "true" : "false") +
               R"(, "CharFadeDuration": 0.1}}]})");
}

// What the label draws in one frame.
struct Drawn {
  int letters;               // -1: all
  std::vector<float> alpha;  // per letter; empty: all opaque
  bool running;
};

// Each test writes a scene with one label and one fader, then steps the game frame by frame and
// reads what the label would draw.
class Fading : public ::testing::Test {
 protected:
  // The scene file must exist before the game is built on the content folder. Calling this again
  // in one test replaces the earlier game with a new one.
  void start(const std::string& text, bool ignore_spaces, bool start_on_enable = true) {
    content.scene("labels", fader_scene(text, ignore_spaces, start_on_enable));
    game.emplace(content.path());
    game->load("labels");
  }
  engine::Label& label() { return *game->find("Text")->label; }
  game::TextFader& fader() { return *game->find("Text")->get_component<game::TextFader>(); }
  // Steps first and reads afterwards, so the result shows the state that this frame produced.
  Drawn frame() {
    game->frames(1);
    return {label().visible_letters, label().letter_alpha, fader().running()};
  }
  // Runs frames while letter `letter` is fading in; returns how many it took and checks
  // each frame's limit and rising alpha (r x 255 cut to a whole number, then / 255).
  int fade_letter(size_t letter) {
    int n = 0;
    for (;;) {
      Drawn d = frame();
      ++n;
      EXPECT_EQ(d.letters, static_cast<int>(letter) + 1) << "frame " << n << " of letter " << letter;
      if (d.alpha.size() <= letter) {
        // The function returns a number, and ASSERT works only where nothing is returned. So the
        // failure is recorded by hand and the function left before the missing alpha is read.
        ADD_FAILURE() << "letter " << letter << " has no alpha";
        return n;
      }
      float a = d.alpha[letter];
      // Full alpha marks the letter as finished. The check against 254 below makes sure that a
      // letter still fading never looks like a finished one.
      if (a == 1.0f) return n;
      // k frames of 1/60 s into a 0.1 s fade: floor(k / 6 * 255), allowing for the clock's rounding.
      float expected = std::floor(static_cast<float>(n) / 6.0f * 255.0f);
      // After one frame 1 / 6 * 255 = 42.5 is cut to 42, after three 127.5 to 127. If rounding of
      // the clock leaves the sixth frame just short of 0.1 s, its 254 is still within the
      // tolerance of 255 and the letter ends on the seventh, which is why the tests accept 6 or 7.
      EXPECT_NEAR(a * 255.0f, expected, 1.01f) << "frame " << n << " of letter " << letter;
      EXPECT_LE(a * 255.0f, 254.0f);
      // Ends the loop, which would otherwise run forever if a letter got stuck below full alpha.
      if (n > 20) {
        ADD_FAILURE() << "letter " << letter << " never finished";
        return n;
      }
    }
  }
  // Declared before the game so that it is destroyed after it: the game is built on this folder.
  FixtureContent content;
  std::optional<TestGame> game;
};

TEST_F(Fading, LetterSpaceLetterSkipsTheSpaceAndSwitchesOffAtTheEnd) {
  start("a b", true);
  int first = fade_letter(0);
  EXPECT_TRUE(first == 6 || first == 7) << first;
  // The space is skipped at the start of the next frame's step; the last letter starts at once.
  Drawn d = frame();
  EXPECT_EQ(d.letters, 3);
  ASSERT_EQ(d.alpha.size(), 3u);
  EXPECT_EQ(d.alpha[1], 1.0f) << "the space never fades";
  // The first of six frames: 255 / 6 = 42.5, cut to 42. The letter's fade starts in the same frame
  // that skips the space, so the space costs no time.
  EXPECT_NEAR(d.alpha[2] * 255.0f, 42.0f, 1.01f);
  // That first frame, the frames still running, and the final one that switches it off.
  int last = 1 + [&] {
    int n = 1;
    while (frame().running) ++n;
    return n;
  }();
  EXPECT_TRUE(last == 6 || last == 7) << last;
  // Off: the whole label is drawn normally, and nothing changes any more.
  EXPECT_EQ(label().visible_letters, -1);
  EXPECT_TRUE(label().letter_alpha.empty());
  frame();
  EXPECT_EQ(label().visible_letters, -1);
}

TEST_F(Fading, TheDrawListCarriesTheLimitAndTheAlphas) {
  start("hello", true);
  // Two of the six frames: 2 / 6 * 255 = 85, the alpha expected below. The limit of 1 keeps the
  // other four letters hidden.
  game->frames(2);
  const platform::DrawItem* text = nullptr;
  for (const auto& item : game->platform().last_frame().items)
    if (item.kind == platform::DrawKind::Text) text = &item;
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->visible_letters, 1);
  ASSERT_EQ(text->letter_alpha.size(), 1u);
  EXPECT_NEAR(text->letter_alpha[0] * 255.0f, 85.0f, 1.01f);
}

TEST_F(Fading, SpacesFadeLikeLettersWhenNotIgnored) {
  start("a b", false);
  for (size_t letter = 0; letter < 3; ++letter) {
    // fade_letter cannot follow the last letter: on its final frame the fader switches off and
    // clears the alphas, which would be taken for a missing letter.
    int n = letter < 2 ? fade_letter(letter) : 0;
    if (letter == 2) {
      // The last letter's final frame switches the fader off.
      while (frame().running) ++n;
      // Counts the frame that ended the loop, the one in which the fader was found off.
      ++n;
    }
    EXPECT_TRUE(n == 6 || n == 7) << "letter " << letter << ": " << n;
  }
  EXPECT_FALSE(fader().running());
}

// The fader switches off when the fade of the last character ends. Here the text ends in skipped
// spaces, so that moment never comes: it stays on, the limit stays at the two letters, and the
// index rests at 4, one past the last character.
TEST_F(Fading, TrailingSpacesLeaveItOnDoingNothing) {
  start("ab  ", true);
  fade_letter(0);
  fade_letter(1);
  for (int i = 0; i < 30; ++i) {
    Drawn d = frame();
    EXPECT_TRUE(d.running);
    EXPECT_EQ(d.letters, 2);
  }
  EXPECT_EQ(fader().letter_index(), 4);
}

// There is no letter to start with, so the fader stays on without ever setting a limit, and the
// label is drawn as it would be without a fader.
TEST_F(Fading, AnEmptyLabelLeavesItOnDoingNothing) {
  start("", true);
  for (int i = 0; i < 10; ++i) {
    Drawn d = frame();
    EXPECT_TRUE(d.running);
    EXPECT_EQ(d.letters, -1);
    EXPECT_TRUE(d.alpha.empty());
  }
}

// Each of these characters is three bytes long in UTF-8. Counted in bytes, the limit would have to
// go up to 6 to show both.
TEST_F(Fading, LettersAreCharactersNotBytes) {
  start("書斎", true);
  fade_letter(0);
  Drawn d = frame();
  EXPECT_EQ(d.letters, 2) << "the second character, not the second byte";
}

TEST_F(Fading, ShowingAgainRestartsOnlyWithStartOnEnable) {
  for (bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "StartOnEnable" : "carry on");
    start("abc", true, restart);
    fade_letter(0);
    frame();  // letter 1 under way
    // Hiding takes effect at once: the checks that follow run no frame in between.
    game->find("Text")->set_active(false);
    EXPECT_EQ(label().visible_letters, -1) << "hidden, the label is drawn normally";
    EXPECT_TRUE(label().letter_alpha.empty());
    game->find("Text")->set_active(true);
    Drawn d = frame();
    // With the restart the first letter begins again, so the limit is 1. Without it the fader
    // keeps its place at the second letter, so the limit is 2.
    EXPECT_EQ(d.letters, restart ? 1 : 2);
  }
}

TEST_F(Fading, PerformAnimationAfterTheEndWaitsUntilShownAgain) {
  start("ab", true);
  // Two letters need at most 14 frames, so after 30 the fader is certainly off.
  game->frames(30);
  ASSERT_FALSE(fader().running());
  // The call is accepted while the fader is off but changes nothing on screen. Only hiding and
  // showing the object gets the fade going again, from the first letter.
  ASSERT_TRUE(game->call("TextFader.PerformAnimation"));
  game->frames(3);
  EXPECT_EQ(label().visible_letters, -1) << "finished and off: the restart waits";
  game->find("Text")->set_active(false);
  game->find("Text")->set_active(true);
  Drawn d = frame();
  EXPECT_EQ(d.letters, 1);
  EXPECT_TRUE(d.running);
}

// ---- FillImageScript ---------------------------------------------------------------

class Filling : public ::testing::Test {
 protected:
  // The component lies on the bar and finds the image by its path from the top of the scene. The
  // starting fill is written with six decimals, enough for 0.949.
  void start(float fill) {
    content.scene("fill", scene(R"({"name": "Bar", "components": [{"type": "FillImageScript", "fields": {"image": "Bar/image"}}],
      "children": [{"name": "image", "size": [100, 10], "image": {"fill": )" + std::to_string(fill) + "}}]}"));
    game.emplace(content.path());
    game->load("fill");
  }
  float fill() { return game->find("image")->image->fill_amount; }
  FixtureContent content;
  std::optional<TestGame> game;
};

// Each frame adds 0.003 whatever the time passed. From 0 the fill is 0.948 after 316 frames, and
// the 317th reaches 0.951 and snaps to 1. From 0.949 a single step gives 0.952 and does the same.
TEST_F(Filling, CountedInFramesAndSnappedToFullAtPointNineFive) {
  struct Case {
    float from;
    int frames_to_full;
  };
  // From 0.94 the steps are 0.943, 0.946, 0.949, then past 0.95 on the fourth frame.
  for (Case c : {Case{0.94f, 4}, Case{0.0f, 317}, Case{0.949f, 1}}) {
    SCOPED_TRACE(c.from);
    start(c.from);
    game->frames(c.frames_to_full - 1);
    EXPECT_LT(fill(), 0.95f);
    // The tolerance covers the rounding that builds up over hundreds of float additions.
    EXPECT_NEAR(fill(), c.from + 0.003f * static_cast<float>(c.frames_to_full - 1), 1e-4f);
    game->frames(1);
    EXPECT_EQ(fill(), 1.0f);
    game->frames(5);
    EXPECT_EQ(fill(), 1.0f) << "full stays full";
  }
}

// ---- TextLocalizer -------------------------------------------------------------------

struct LocalCase {
  const char* language;
  const char* text;
  float size;
};

class Localized : public ::testing::TestWithParam<LocalCase> {};

TEST_P(Localized, OnceAtCreationByTheSystemLanguage) {
  FixtureContent content;
  // Each language tries something different: Japanese has a text and a size, Korean a size of 0,
  // and Chinese an empty text with a size.
  content.scene("labels", scene(R"({"name": "Label", "size": [600, 100], "label": {"text": "Hello", "size": 40},
    "components": [{"type": "TextLocalizer", "fields": {"JapaneseText": "こんにちは", "JapaneseFontSize": 50,
      "koreanText": "안녕하세요", "koreanFontSize": 0, "ChineseText": "", "ChineseFontSize": 44}}]})"));
  platform::HeadlessOptions options;
  // The language has to be set before the game is built, because the label is localized once, when
  // it is created.
  options.language = GetParam().language;
  TestGame g(content.path(), std::nullopt, options);
  g.load("labels");
  const auto& label = *g.find("Label")->label;
  EXPECT_EQ(label.text, GetParam().text);
  EXPECT_EQ(label.font_size, GetParam().size);
}

// Only the traditional tags get the Chinese text; zh, zh-CN and zh-Hans keep the scene's own text
// and size, just like en and fr.
INSTANTIATE_TEST_SUITE_P(Languages, Localized,
                         ::testing::Values(LocalCase{"en", "Hello", 40}, LocalCase{"fr", "Hello", 40},
                                           LocalCase{"zh-Hans", "Hello", 40}, LocalCase{"zh", "Hello", 40},
                                           LocalCase{"zh-CN", "Hello", 40}, LocalCase{"ja", "こんにちは", 50},
                                           LocalCase{"ko", "안녕하세요", 40},   // size 0 keeps the scene's
                                           LocalCase{"zh-TW", "", 44},          // an empty text replaces too
                                           LocalCase{"zh-Hant", "", 44}, LocalCase{"zh-HK", "", 44}));

struct TagCase {
  const char* tag;
  game::LabelLanguage language;
};

class LanguageTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(LanguageTags, MapToTheLabelsLanguages) {
  EXPECT_EQ(game::classify_language(GetParam().tag), GetParam().language) << GetParam().tag;
}

using L = game::LabelLanguage;
// Case does not matter, hyphen and underscore both separate, and an encoding after a dot is
// ignored. A script outranks the region: zh-Hant-CN is traditional in spite of CN, and zh-Hans-HK
// is not in spite of HK. The language part must match as a whole, so jav, kok and zhx, which
// merely begin like known tags, are Other, as is an empty tag.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageTags,
    ::testing::Values(TagCase{"ja", L::Japanese}, TagCase{"ja-JP", L::Japanese}, TagCase{"ja_JP.UTF-8", L::Japanese},
                      TagCase{"JA", L::Japanese}, TagCase{"ko", L::Korean}, TagCase{"ko-KR", L::Korean},
                      TagCase{"zh-TW", L::TraditionalChinese}, TagCase{"zh-Hant", L::TraditionalChinese},
                      TagCase{"zh-HK", L::TraditionalChinese}, TagCase{"zh-MO", L::TraditionalChinese},
                      TagCase{"zh_TW.UTF-8", L::TraditionalChinese}, TagCase{"zh-Hant-CN", L::TraditionalChinese},
                      TagCase{"zh-hant", L::TraditionalChinese}, TagCase{"zh-CN", L::OtherChinese},
                      TagCase{"zh-Hans", L::OtherChinese}, TagCase{"zh", L::OtherChinese},
                      TagCase{"zh-SG", L::OtherChinese}, TagCase{"zh-Hans-HK", L::OtherChinese},
                      TagCase{"zh_CN.GB2312", L::OtherChinese}, TagCase{"en", L::Other}, TagCase{"en-US", L::Other},
                      TagCase{"fr", L::Other}, TagCase{"", L::Other}, TagCase{"jav", L::Other},
                      TagCase{"kok", L::Other}, TagCase{"zhx", L::Other}));

}  // namespace
}  // namespace shell_tests
