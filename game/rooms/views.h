// The names that go with a view: the operation that shows it and its object on the strip
// (game/state/strips.h says where it lies).
#pragma once

#include <cstdio>
#include <string>

namespace game::rooms {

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
