// The widgets an object may carry: image, label, button, slider, drop-down.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/draw_list.h"

namespace engine {

using platform::Color;
using platform::HAlign;
using platform::VAlign;

enum class FillMethod { Horizontal, Vertical };

struct Image {
  std::string picture;  // path below content/art; empty draws a plain rectangle
  bool enabled = true;
  float fill_amount = 1.0f;
  FillMethod fill_method = FillMethod::Horizontal;
  bool fill_from_end = false;  // fill from the right / top instead of left / bottom
  Color tint;
  bool raycast_target = true;
  int texture_id = -1;  // an engine texture instead of a picture
};

struct Label {
  std::string text;
  float font_size = 40;
  Color color{0, 0, 0, 1};
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool raycast_target = false;
  // Per-letter effects (a fade-in): letters drawn and their alpha.
  int visible_letters = -1;
  std::vector<float> letter_alpha;
};

// One bound operation: "Type.Operation" on the named object's component of Type.
struct Binding {
  std::string object_path;  // empty: the object carrying the widget
  std::string type;
  std::string op;
  bool has_arg = false;
  float arg = 0;
};

struct Button {
  std::vector<Binding> on_click;
  bool interactable = true;
};

struct Slider {
  float value = 0, min = 0, max = 1;
  std::vector<Binding> on_value_changed;  // the new value is passed to operations taking one
  std::vector<std::function<void(float)>> listeners;  // added by code
};

struct DropdownOption {
  std::string text;
  std::string picture;
};

struct Dropdown {
  std::vector<DropdownOption> options;
  int value = 0;
  std::vector<Binding> on_value_changed;
  std::vector<std::function<void(int)>> listeners;  // added by code
};

}  // namespace engine
