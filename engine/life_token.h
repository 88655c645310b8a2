// A flag shared with weak references: it says whether its owner is still alive.
#pragma once

namespace engine {

struct LifeToken {
  bool alive = true;
};

}  // namespace engine
