// Where the room's views and close-up pages lie on their strips, both ways: the strip
// position that shows a view or page (by number or page name), and the view or page a
// strip position shows. The
// scene builder (tools/scenes/common.py) reads kStripStep from this file.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/object.h"

namespace game::strips {

inline constexpr float kStripStep = 2500.0f;  // from one view (or page) to the next
inline constexpr int kViewCount = 210;        // views 1..210
inline constexpr int kPageCount = 41;         // page slots 0..40

// The close-up pages in strip order: page slot k shows kPageNames[k].
inline constexpr std::array<std::string_view, kPageCount> kPageNames = {
    "ITEM1_1",  "ITEM1_2",  "ITEM1_3",                                               // item 1: slots 0..2
    "ITEM2_1",  "ITEM2_2",  "ITEM2_3",                                               // item 2: 3..5
    "ITEM3_1",  "ITEM3_2",  "ITEM3_3",                                               // item 3: 6..8
    "ITEM4_1",  "ITEM4_2",  "ITEM4_3",                                               // item 4: 9..11
    "ITEM5_1",  "ITEM5_2",  "ITEM5_3",                                               // item 5: 12..14
    "ITEM6_1",  "ITEM6_2",  "ITEM6_3",                                               // item 6: 15..17
    "ITEM7_1",  "ITEM7_2",  "ITEM7_3",                                               // item 7: 18..20
    "ITEM8_1",  "ITEM8_2",  "ITEM8_3",  "ITEM8_4",                                   // item 8: 21..24
    "ITEM9_1",  "ITEM9_2",  "ITEM9_3",  "ITEM9_4",                                   // item 9: 25..28
    "ITEM10_1", "ITEM10_2", "ITEM10_3", "ITEM10_4", "ITEM10_5",  "ITEM10_6",         // item 10: 29..40
    "ITEM10_7", "ITEM10_8", "ITEM10_9", "ITEM10_10", "ITEM10_11", "ITEM10_12",
};

// The slot of a page by name; an unknown name is an error at compile time.
constexpr int page_slot(std::string_view name) {
  for (std::size_t k = 0; k < kPageNames.size(); ++k)
    if (kPageNames[k] == name) return static_cast<int>(k);
  throw "no close-up page of that name";
}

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
