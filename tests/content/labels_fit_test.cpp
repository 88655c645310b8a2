// Every label of every scene and every word the house ads draw, in every language the
// game speaks, laid out with the real fonts: it must fit its rectangle, break Korean and
// Latin only between words, and find a glyph for every letter.
#include <fstream>

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/ads/house_promos.h"
#include "platform/ads/house_ad_layer.h"
#include "platform/sdl/text.h"

namespace {

using platform::sdl::TextRenderer;

const char* const kLanguages[] = {"en", "ja", "ko", "zh-Hant"};

struct LabelCase {
  std::string where;  // scene and object path
  std::string text;
  float size = 0, w = 0, h = 0;
};

nlohmann::json read_json(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// The text and size a label shows in `language`, as its TextLocalizer gives them.
std::pair<std::string, float> shown(const nlohmann::json& o, const std::string& language) {
  const auto& label = o["label"];
  std::string text = label.value("text", "");
  float size = label.value("size", 40.0f);
  if (language == "en") return {text, size};
  const char* field = language == "ja" ? "Japanese" : language == "ko" ? "korean" : "Chinese";
  for (const auto& c : o.value("components", nlohmann::json::array())) {
    if (c.value("type", "") != "TextLocalizer") continue;
    const auto& f = c["fields"];
    text = f.value(std::string(field) + "Text", "");
    if (int s = f.value(std::string(field) + "FontSize", 0); s != 0) size = static_cast<float>(s);
  }
  return {text, size};
}

void collect(const nlohmann::json& objects, const std::string& path, float pw, float ph, const std::string& language,
             std::vector<LabelCase>& out) {
  for (const auto& o : objects) {
    std::string at = path.empty() ? o.value("name", "") : path + "/" + o.value("name", "");
    float w = pw, h = ph;
    if (!o.value("stretch", false)) {
      auto size = o.value("size", std::vector<float>{0, 0});
      w = size.at(0);
      h = size.at(1);
    }
    if (o.contains("label") && w > 0 && h > 0) {
      auto [text, size] = shown(o, language);
      if (!text.empty()) out.push_back({at, text, size, w, h});
    }
    if (o.contains("children")) collect(o["children"], at, w, h, language, out);
  }
}

// The object called `name` among `objects` and their children, or null.
const nlohmann::json* find_object(const nlohmann::json& objects, const std::string& name) {
  for (const auto& o : objects) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
      if (const auto* found = find_object(o["children"], name)) return found;
  }
  return nullptr;
}

// What is wrong with one label at one screen scale, or "" when it fits.
std::string fault(TextRenderer& fonts, const LabelCase& c, float scale) {
  int px = static_cast<int>(std::lround(c.size * scale));
  int wrap = static_cast<int>(std::lround(c.w * scale));
  auto m = fonts.measure(c.text, px, wrap);
  std::string why;
  if (!m.missing.empty()) why += " no glyph for " + std::to_string(m.missing.size()) + " letter(s);";
  if (m.words_broken > 0) why += " a word cut across lines;";
  if (m.width > wrap) why += " " + std::to_string(m.width) + " wide in " + std::to_string(wrap) + ";";
  if (static_cast<float>(m.height) > c.h * scale + 0.5f)
    why += " " + std::to_string(m.lines) + " line(s), " + std::to_string(m.height) + " high in " +
           std::to_string(static_cast<int>(c.h * scale)) + ";";
  return why;
}

class LabelsFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static void TearDownTestSuite() { TTF_Quit(); }
  static std::filesystem::path content() { return CONTENT_DIR; }
  static std::unique_ptr<TextRenderer> fonts(const std::string& language) {
    return std::make_unique<TextRenderer>(nullptr, platform::sdl::default_font_files(content(), language), nullptr);
  }
};

// The check itself, on texts whose faults are known.
TEST_F(LabelsFit, TheCheckSeesOverflowCutWordsAndMissingGlyphs) {
  struct Case {
    const char* language;
    LabelCase label;
    bool fits;
  } cases[] = {
      {"en", {"short", "Close", 46, 480, 120}, true},
      // Two lines of 46 do not fit a button 120 high.
      {"ja", {"wraps into two lines", "スクリーンショットを共有するボタン", 46, 480, 120}, false},
      {"ko", {"breaks between words", "찾은 아이템은 아래 바에 들어갑니다", 44, 330, 400}, true},
      {"ko", {"one word wider than the line", "스크린샷공유스크린샷공유", 44, 200, 400}, false},
      {"en", {"a letter no font has", "\xee\x80\x80", 46, 480, 120}, false},
  };
  for (const auto& c : cases) {
    auto chain = fonts(c.language);
    ASSERT_TRUE(chain->has_fonts());
    EXPECT_EQ(fault(*chain, c.label, 1.0f).empty(), c.fits) << c.label.where << ":" << fault(*chain, c.label, 1.0f);
  }
  // Korean wraps at spaces, never inside a word such as 아이템 or 들어갑니다; Japanese
  // may wrap between any two letters.
  struct Wrap {
    const char* language;
    std::u32string text;
    int width;
    bool at_spaces_only;
  } wraps[] = {
      {"ko", U"찾은 아이템은 아래 바에 들어갑니다", 330, true},
      {"ko", U"마지막 저장 이후의 진행은 사라집니다", 300, true},
      {"ja", U"見つけたアイテムは下のバーに入ります", 330, false},
  };
  for (const auto& w : wraps) {
    auto chain = fonts(w.language);
    std::string utf8;
    for (char32_t c : w.text) {
      // Every letter here is below U+10000: three bytes or one.
      if (c < 0x80) utf8 += static_cast<char>(c);
      else utf8 += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
    }
    auto m = chain->measure(utf8, 44, w.width);
    ASSERT_GT(m.lines, 1) << utf8;
    bool at_spaces = true;
    for (size_t i = 1; i < m.line_starts.size(); ++i)
      if (w.text[static_cast<size_t>(m.line_starts[i]) - 1] != U' ') at_spaces = false;
    EXPECT_EQ(at_spaces, w.at_spaces_only) << utf8;
  }
}

// Each CJK language draws with its own face of the collection, so that shared letters
// take that language's forms.
TEST_F(LabelsFit, EachCjkLanguageHasItsOwnFace) {
  const std::pair<const char*, int> faces[] = {{"ja", 0}, {"ko", 1}, {"zh-Hans", 2}, {"zh-Hant", 3}, {"en", 0}};
  for (const auto& [language, index] : faces) {
    int found = -1;
    for (const auto& f : platform::sdl::default_font_files(content(), language))
      if (f.file.filename() == "NotoSansCJK-Regular.ttc") found = f.index;
    EXPECT_EQ(found, index) << language;
  }
}

TEST_F(LabelsFit, EveryLabelOfEverySceneInEveryLanguage) {
  std::vector<std::filesystem::path> scenes;
  for (const auto& e : std::filesystem::directory_iterator(content() / "scenes"))
    if (e.path().extension() == ".json") scenes.push_back(e.path());
  std::sort(scenes.begin(), scenes.end());
  ASSERT_GE(scenes.size(), 7u);

  // Country names appear in the picker's rows, its caption and the name label.
  std::vector<std::string> countries;
  for (const auto& c : read_json(content() / "countries.json")["countries"])
    countries.push_back(c["name"].get<std::string>() + ", " + c["code"].get<std::string>());

  // Every hint text, at every level, is shown in the hint window's HintStep label.
  const auto room = read_json(content() / "scenes" / "veskroom1.json");
  const auto* hint_label = find_object(room["objects"], "HintStep");
  ASSERT_NE(hint_label, nullptr);
  const auto hint_box = (*hint_label)["size"].get<std::vector<float>>();
  const float hint_size = (*hint_label)["label"].value("size", 40.0f);
  const auto hints = read_json(content() / "hints.json")["steps"];
  ASSERT_GT(hints.size(), 20u);

  int checked = 0;
  std::vector<std::string> faults;
  for (const char* language : kLanguages) {
    auto chain = fonts(language);
    ASSERT_TRUE(chain->has_fonts());
    std::vector<LabelCase> labels;
    for (const auto& file : scenes) {
      size_t from = labels.size();
      collect(read_json(file)["objects"], "", 1080, 1920, language, labels);
      for (size_t i = from; i < labels.size(); ++i) labels[i].where = file.stem().string() + ": " + labels[i].where;
    }
    for (const auto& name : countries) {
      labels.push_back({"picker row", name.substr(0, name.size() - 4), 42, 660, 100});
      labels.push_back({"picker caption (KUNI)", name.substr(0, name.size() - 4), 46, 560, 100});
      labels.push_back({"CountryName", name, 50, 960, 100});
    }
    for (const auto& [step, texts] : hints.items()) {
      ASSERT_TRUE(texts.contains(language)) << step << " has no text in " << language;
      for (size_t level = 0; level < texts[language].size(); ++level)
        labels.push_back({"hint " + step + " level " + std::to_string(level + 1), texts[language][level].get<std::string>(),
                          hint_size, hint_box.at(0), hint_box.at(1)});
    }
    // The window opens at 540 x 960 by default, a phone at 1080 x 1920.
    for (const auto& c : labels)
      for (float scale : {1.0f, 0.5f}) {
        ++checked;
        if (std::string why = fault(*chain, c, scale); !why.empty())
          faults.push_back(std::string(language) + " " + c.where + " at scale " + std::to_string(scale).substr(0, 3) +
                           " \"" + c.text + "\":" + why);
      }
  }
  EXPECT_GT(checked, 400);
  std::string report;
  for (const auto& f : faults) report += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " label(s) do not fit:" << report;
}

// The house ads draw their own words (the badges, the promos' titles) over the game, in
// window pixels: a banner, the interstitial and the video card, in a window and on a phone.
TEST_F(LabelsFit, TheHouseAdsWordsInEveryLanguage) {
  nlohmann::json settings = read_json(content() / "settings.json"), texts = read_json(content() / "texts.json");
  struct Screen {
    const char* name;
    int w, h;
    float scale;
  } screens[] = {{"window", 540, 960, 1}, {"phone", 1080, 1920, 2.625f}};
  std::vector<std::string> faults;
  int checked = 0;
  for (const char* language : kLanguages) {
    auto chain = fonts(language);
    ASSERT_TRUE(chain->has_fonts());
    platform::HouseAdOptions options = platform::house_ads_in(game::house_ads(settings, texts), language);
    ASSERT_GE(options.promos.size(), 2u);
    options.load_frames = 1;
    for (const auto& screen : screens) {
      platform::ScreenInfo info;
      info.width = screen.w;
      info.height = screen.h;
      info.dpi_scale = screen.scale;
      platform::Recorder rec;
      platform::HouseAdLayer layer(&rec, [&] { return screen.scale; }, nullptr, options);
      // A banner for each promo, then each full-screen card.
      std::vector<platform::DrawList> frames(2);
      for (size_t i = 0; i < options.promos.size(); ++i) {
        auto size = layer.anchored_adaptive_banner_size(static_cast<int>(screen.w / screen.scale));
        auto b = layer.banner_create("u/" + std::to_string(i), size, platform::AdPosition::Bottom);
        layer.banner_load(b, {});
      }
      auto card = layer.interstitial_create("u/card");
      layer.interstitial_load(card, {});
      layer.poll();
      layer.interstitial_show(card);
      layer.present(frames[0], info);
      layer.close_showing();
      layer.video_start("m");
      layer.poll();
      layer.video_show("z");
      layer.present(frames[1], info);
      for (const auto& frame : frames)
        for (const auto& d : frame.items) {
          if (d.kind != platform::DrawKind::Text || d.text.empty()) continue;
          ++checked;
          LabelCase c{std::string("house ads in a ") + screen.name, d.text, d.font_size, d.dst.w, d.dst.h};
          if (std::string why = fault(*chain, c, 1.0f); !why.empty())
            faults.push_back(std::string(language) + " " + c.where + " \"" + c.text + "\":" + why);
        }
    }
  }
  EXPECT_GT(checked, 30);
  std::string report;
  for (const auto& f : faults) report += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " word(s) do not fit:" << report;
}

}  // namespace
