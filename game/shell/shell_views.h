// Small mirrors that let the player see the shell's state: which music switch is on, and
// whether there is a saved game to continue.
#pragma once

#include "engine/engine.h"

namespace game {

// The music window's On and Off buttons: the one in force (flag 149, BgmOff) is lit, the
// other dimmed, so the state reads from the switch itself and not only from its words.
class BgmSwitchView : public engine::Component {
 public:
  engine::Object* BgmOn = nullptr;
  engine::Object* BgmOff = nullptr;

  void update() override;
  static void describe(engine::TypeBuilder<BgmSwitchView>& t);
};

// The title's Continue button: shown unavailable (dimmed, taking no taps) while nothing is
// saved. Continuing itself is not changed: it still resets and restores whatever is stored.
class ContinueButtonView : public engine::Component {
 public:
  engine::Object* Continue = nullptr;

  void update() override;
  static void describe(engine::TypeBuilder<ContinueButtonView>& t);
};

}  // namespace game
