// The hint window's own hint: the next step for the player's progress, shown a level at
// a time (a nudge, then a pointer, then the answer) in the player's language.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/hints/hint_book.h"

namespace game {

class HintView : public engine::Component {
 public:
  engine::Object* HintStep = nullptr;  // the label that shows the hint
  engine::Object* HintMore = nullptr;  // the button that reveals the next level

  // The window opens: the hint starts again at its first level.
  void Show();
  // The next level, up to the answer.
  void More();

  void update() override;
  static void describe(engine::TypeBuilder<HintView>& t);

  // The step hinted at now (its operations, "MovesVesk.Item8get1vesk"), empty when the
  // progress has none; and the level shown, 0..2.
  std::string current_step();
  int level() const { return level_; }

 private:
  const HintBook& book();
  void refresh();

  std::shared_ptr<const HintBook> book_;
  std::string step_;  // the step the label shows
  int level_ = 0;
  int shown_level_ = -1;
  bool opened_ = false;
};

}  // namespace game
