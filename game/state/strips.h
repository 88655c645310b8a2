// Where the room's views and close-up pages lie on their strips, both ways: the strip
// position that shows a view or page, and the view or page a strip position shows. The
// scene builder (tools/scenes/common.py) reads kStripStep from this file.
#pragma once

#include <cmath>
#include <optional>

#include "engine/object.h"

namespace game::strips {

inline constexpr float kStripStep = 2500.0f;  // from one view (or page) to the next
inline constexpr int kViewCount = 210;        // views 1..210
inline constexpr int kPageCount = 41;         // page slots 0..40

// View n is in the window when the view strip is at x = -2500 (n - 1); its object lies
// at 2500 (n - 1) on the strip.
constexpr float view_x(int n) { return -kStripStep * static_cast<float>(n - 1); }
// Page slot k is in view when the close-up strip is at x = 2500 k; its object lies at
// -2500 k. The strip is closed at -2500, where it holds no page.
constexpr float page_x(int slot) { return kStripStep * static_cast<float>(slot); }
inline constexpr float kClosedX = -kStripStep;

// A strip position as a whole number of steps, if it is one.
inline std::optional<long> steps_at(float x) {
  const double k = x / kStripStep;
  if (std::fabs(k - std::round(k)) > 1e-3) return std::nullopt;
  return std::lround(k);
}
// The view a view strip position shows (1 - steps, not checked against the views), if
// it lies on a step.
inline std::optional<int> view_at(float x) {
  auto k = steps_at(x);
  return k ? std::optional<int>(static_cast<int>(1 - *k)) : std::nullopt;
}
// The page slot a close-up strip position shows, -1 when closed (any step below 0), if
// it lies on a step.
inline std::optional<int> page_at(float x) {
  auto k = steps_at(x);
  return k ? std::optional<int>(*k < 0 ? -1 : static_cast<int>(*k)) : std::nullopt;
}

// Moves a strip at once, as the room controller's view and page operations do.
inline void show_view(engine::Object* strip, int n) {
  if (strip) strip->local_position = engine::Vec3{view_x(n), 0, 0};
}
inline void show_page(engine::Object* strip, int slot) {
  if (strip) strip->local_position = engine::Vec3{page_x(slot), 0, 0};
}
inline void close_pages(engine::Object* strip) {
  if (strip) strip->local_position = engine::Vec3{kClosedX, 0, 0};
}

}  // namespace game::strips
