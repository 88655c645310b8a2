// The boot splash: loads the consent flags, then goes on to the consent scene or the title.
#pragma once

#include "engine/engine.h"

namespace game {

class splashMove : public engine::Component {
 public:
  void Go1();
  void awake() override;
  static void describe(engine::TypeBuilder<splashMove>& t);
};

}  // namespace game
