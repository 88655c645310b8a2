// Label components: per-language texts, a letter-by-letter fade-in, an image that fills.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/ready_widgets.h"

namespace game {

// Gives the label on its object its Japanese, Korean or Traditional Chinese text (and
// size, unless 0) once, at creation; every other language keeps the scene's text.
class TextLocalizer : public engine::Component {
 public:
  std::string JapaneseText;
  int JapaneseFontSize = 0;
  std::string koreanText;
  int koreanFontSize = 0;
  std::string ChineseText;  // Traditional Chinese
  int ChineseFontSize = 0;

  void awake() override;
  static void describe(engine::TypeBuilder<TextLocalizer>& t);
};

// Fades the label on its object in letter by letter, then switches itself off.
class TextFader : public engine::Component {
 public:
  bool IgnoreWhiteSpaces = true;
  bool StartOnEnable = true;
  float CharFadeDuration = 0.1f;

  void PerformAnimation();
  void on_enable() override;
  void on_disable() override;
  void update() override;
  static void describe(engine::TypeBuilder<TextFader>& t);

  bool running() const { return running_; }
  int letter_index() const { return currentLetterIndex; }

 private:
  void switch_off();

  engine::Ref<engine::LetterLimiter> letterLimiter;
  engine::Ref<engine::LetterFader> letterFader;
  int currentLetterIndex = 0;
  float currentCharFadeTime = 0;
  bool running_ = false;  // switched on while shown, off once the last letter is in
};

// Fills `image` by 0.003 a frame (counted in frames, not seconds) and snaps it to full at 0.95.
class FillImageScript : public engine::Component {
 public:
  engine::Object* image = nullptr;

  void update() override;
  static void describe(engine::TypeBuilder<FillImageScript>& t);
};

}  // namespace game
