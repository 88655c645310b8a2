// Letterbox arithmetic shared by drawing and input.
#include "platform/sdl/letterbox.h"

#include <algorithm>

namespace platform::sdl {

Letterbox Letterbox::fit(const RectPx& area) {
  Letterbox b;
  // An empty area gives the default, scale 1 at the origin, so `scale` is never zero here.
  if (area.w <= 0 || area.h <= 0) return b;
  // The smaller ratio fits both ways: 1080 x 2400 gives scale 1 and bars of 240 above and below.
  b.scale = std::min(area.w / kCanvasWidth, area.h / kCanvasHeight);
  b.w = kCanvasWidth * b.scale;
  b.h = kCanvasHeight * b.scale;
  b.x = area.x + (area.w - b.w) / 2;
  b.y = area.y + (area.h - b.h) / 2;
  return b;
}

std::optional<std::pair<float, float>> Letterbox::to_canvas(float px, float py) const {
  if (scale <= 0) return std::nullopt;
  float cx = (px - x) / scale, cy = (py - y) / scale;
  // The far edges are outside: x = 1080 is refused.
  if (cx < 0 || cy < 0 || cx >= kCanvasWidth || cy >= kCanvasHeight) return std::nullopt;
  return std::pair{cx, cy};
}

}  // namespace platform::sdl
