// The reference canvas fitted into the window: one scale, centred, bars around it.
#pragma once

#include <optional>

#include "platform/draw_list.h"
#include "platform/platform.h"

namespace platform::sdl {

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

struct Letterbox {
  float scale = 1;       // output pixels per canvas unit
  float x = 0, y = 0;    // top left of the canvas, output pixels
  float w = kCanvasWidth, h = kCanvasHeight;  // size of the canvas, output pixels
  bool operator==(const Letterbox&) const = default;

  // The canvas fitted into `area` (output pixels; the safe area or the whole output).
  static Letterbox fit(const RectPx& area);

  Rect to_pixels(const Rect& canvas) const { return {x + canvas.x * scale, y + canvas.y * scale, canvas.w * scale, canvas.h * scale}; }
  // A point of the output in canvas units; nothing when it falls on a bar.
  std::optional<std::pair<float, float>> to_canvas(float px, float py) const;
};

}  // namespace platform::sdl
