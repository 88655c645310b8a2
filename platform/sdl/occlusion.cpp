// Hidden layers and holes, from the top layer down.
#include "platform/sdl/occlusion.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

// Whole pixels: what a layer may touch is rounded out, what one paints over is rounded
// in, and both by a pixel more, so that a layer drawn with rounding or smoothing at its
// edges is never taken for hidden where a sliver of it shows.
Rect grown(const Rect& r) {
  float x0 = std::floor(r.x) - 1, y0 = std::floor(r.y) - 1;
  return {x0, y0, std::ceil(r.x + r.w) + 1 - x0, std::ceil(r.y + r.h) + 1 - y0};
}

std::optional<Rect> shrunk(const Rect& r) {
  float x0 = std::ceil(r.x) + 1, y0 = std::ceil(r.y) + 1;
  Rect s{x0, y0, std::floor(r.x + r.w) - 1 - x0, std::floor(r.y + r.h) - 1 - y0};
  if (s.empty()) return std::nullopt;
  return s;
}

bool inside(const Rect& r, const Rect& outer) {
  return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

}  // namespace

Occlusion occlude(const std::vector<Layer>& layers) {
  Occlusion out;
  out.hidden.assign(layers.size(), false);
  out.hole.assign(layers.size(), std::nullopt);
  std::vector<Rect> above;  // opaque parts of the layers over the one looked at
  for (std::size_t i = layers.size(); i-- > 0;) {
    const Layer& l = layers[i];
    if (l.reach) {
      Rect reach = grown(*l.reach);
      if (std::any_of(above.begin(), above.end(), [&](const Rect& a) { return inside(reach, a); })) {
        out.hidden[i] = true;
        continue;  // what it paints over is under those already
      }
      float best = 0;
      for (const Rect& a : above)
        if (Rect part = a.intersect(*l.reach); part.w * part.h > best) {
          best = part.w * part.h;
          out.hole[i] = a;
        }
    }
    if (l.opaque)
      if (auto s = shrunk(*l.opaque)) above.push_back(*s);
  }
  return out;
}

std::vector<Rect> around(const Rect& r, const Rect& hole) {
  Rect h = r.intersect(hole);
  if (h.empty()) return {r};
  std::vector<Rect> out;
  auto keep = [&](Rect part) {
    if (!part.empty()) out.push_back(part);
  };
  keep({r.x, r.y, r.w, h.y - r.y});                             // above
  keep({r.x, h.y + h.h, r.w, r.y + r.h - (h.y + h.h)});         // below
  keep({r.x, h.y, h.x - r.x, h.h});                             // left
  keep({h.x + h.w, h.y, r.x + r.w - (h.x + h.w), h.h});         // right
  return out;
}

}  // namespace platform::sdl
