// Showing a room view by moving the view strip, as the room controller's view operations do.
#pragma once

#include "engine/object.h"

namespace game::puzzles {

inline constexpr float kViewSpacing = 2500.0f;

// View n sits in the window when the strip is at (-2500 (n - 1), 0, 0); set at once.
inline void show_view(engine::Object* strip, int view) {
  if (strip) strip->local_position = engine::Vec3{-kViewSpacing * static_cast<float>(view - 1), 0, 0};
}

}  // namespace game::puzzles
