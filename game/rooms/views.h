// The view strip: view n (1..210) is in the window when the strip is at x = -2500 (n - 1).
#pragma once

#include <cstdio>
#include <string>

namespace game::rooms {

inline constexpr int kViewCount = 210;
inline constexpr float kViewStep = 2500.0f;

constexpr float view_x(int n) { return -kViewStep * static_cast<float>(n - 1); }

// "STAGE007": the name of the operation that shows view n.
inline std::string stage_op(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "STAGE%03d", n);
  return name;
}

// "View007": the object of the strip that holds view n.
inline std::string view_object_name(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "View%03d", n);
  return name;
}

}  // namespace game::rooms
