// Localized labels, the letter fade and the filling image.
#include "game/shell/labels.h"

#include <algorithm>

#include "game/shell/language.h"

namespace game {

// Sets a label's text by system language, fades a label in letter by letter, and fills an image a
// step per frame. The localizer works once, in awake; the other two advance in update. The fader
// keeps a letter index and a time: the limiter shows letters up to the index, the letter fader
// sets that letter's alpha, and the index moves on when the time is up. Its update does nothing
// until on_enable has found or added both widgets.
void TextLocalizer::describe(engine::TypeBuilder<TextLocalizer>& t) {
  t.field("JapaneseText", &TextLocalizer::JapaneseText)
      .field("JapaneseFontSize", &TextLocalizer::JapaneseFontSize)
      .field("koreanText", &TextLocalizer::koreanText)
      .field("koreanFontSize", &TextLocalizer::koreanFontSize)
      .field("ChineseText", &TextLocalizer::ChineseText)
      .field("ChineseFontSize", &TextLocalizer::ChineseFontSize);
}

void TextLocalizer::awake() {
  auto& label = object().label;
  if (!label) return;
  auto use = [&](const std::string& text, int size) {
    // An empty text replaces the scene's too: the field is the label's text in that language.
    label->text = text;
    if (size != 0) label->font_size = static_cast<float>(size);
  };
  switch (classify_language(engine().platform().system_language())) {
    case LabelLanguage::Korean: use(koreanText, koreanFontSize); break;
    case LabelLanguage::TraditionalChinese: use(ChineseText, ChineseFontSize); break;
    case LabelLanguage::Japanese: use(JapaneseText, JapaneseFontSize); break;
    case LabelLanguage::OtherChinese:
    case LabelLanguage::Other: break;
  }
}

void TextFader::describe(engine::TypeBuilder<TextFader>& t) {
  t.field("IgnoreWhiteSpaces", &TextFader::IgnoreWhiteSpaces)
      .field("StartOnEnable", &TextFader::StartOnEnable)
      .field("CharFadeDuration", &TextFader::CharFadeDuration);
  t.op("PerformAnimation", &TextFader::PerformAnimation);
}

void TextFader::on_enable() {
  // A widget already on the object is reused, so enabling again does not add a second one.
  if (!letterLimiter) {
    auto* found = object().get_component<engine::LetterLimiter>();
    letterLimiter = found ? found : object().add_component<engine::LetterLimiter>();
  }
  if (!letterFader) {
    auto* found = object().get_component<engine::LetterFader>();
    letterFader = found ? found : object().add_component<engine::LetterFader>();
  }
  letterLimiter->set_on(true);
  letterFader->set_on(true);
  running_ = true;
  // Without StartOnEnable the index and time keep their values, so a fade cut short by disabling
  // goes on at the same letter.
  if (StartOnEnable) PerformAnimation();
}

void TextFader::on_disable() {
  running_ = false;
  if (letterLimiter) letterLimiter->set_on(false);
  if (letterFader) letterFader->set_on(false);
}

// Takes the same steps as a disable, but the component itself stays enabled.
void TextFader::switch_off() { on_disable(); }

// Rewinds to the first letter and leaves running_ alone, so the fade moves only while running_ is
// set.
void TextFader::PerformAnimation() {
  currentLetterIndex = 0;
  currentCharFadeTime = 0;
}

void TextFader::update() {
  if (!running_ || !object().label || !letterLimiter || !letterFader) return;
  const std::string& text = object().label->text;
  const int length = static_cast<int>(engine::letter_count(text));
  if (IgnoreWhiteSpaces) {
    // Spaces only (code 32); tabs and line breaks fade like letters.
    while (currentLetterIndex < length && engine::letter_at(text, static_cast<size_t>(currentLetterIndex)) == ' ')
      ++currentLetterIndex;
    if (currentLetterIndex >= length) return;
  }
  // The limit is a count, not an index: at index 0 one letter may show.
  letterLimiter->set_limit(currentLetterIndex + 1);
  currentCharFadeTime += engine().delta_time();
  // A duration of 0 or less has no fade: each letter comes in whole, one a frame.
  float r = CharFadeDuration > 0 ? currentCharFadeTime / CharFadeDuration : 1.0f;
  auto letter = static_cast<size_t>(currentLetterIndex);
  if (r < 1) {
    // With a duration of 0.1 s, 0.05 s gives r = 0.5 and alpha 127. The cap at 254 keeps 255 for a
    // finished letter.
    letterFader->set_alpha(letter, static_cast<std::uint8_t>(std::clamp(r * 255.0f, 0.0f, 254.0f)));
    return;
  }
  letterFader->set_alpha(letter, 255);
  ++currentLetterIndex;
  // Time beyond the duration is dropped, not carried to the next letter.
  currentCharFadeTime = 0;
  if (currentLetterIndex >= length) switch_off();
}

void FillImageScript::describe(engine::TypeBuilder<FillImageScript>& t) { t.field("image", &FillImageScript::image); }

void FillImageScript::update() {
  if (!image || !image->image) return;
  float& fill = image->image->fill_amount;
  // From 0 the snap at 0.95 comes after about 317 frames (0.95 / 0.003), a little over 5 seconds
  // at 60 frames a second. Once full, the clamp holds it at 1.
  fill = std::clamp(fill + 0.003f, 0.0f, 1.0f);
  if (fill >= 0.95f) fill = 1.0f;
}

ENGINE_COMPONENT(TextLocalizer);
ENGINE_COMPONENT(TextFader);
ENGINE_COMPONENT(FillImageScript);

}  // namespace game
