// Which items of a frame lie wholly under later opaque ones, and where a see-through
// rectangle can leave out what a later opaque one paints over, in output pixels.
#pragma once

#include <optional>
#include <vector>

#include "platform/draw_list.h"

namespace platform::sdl {

struct Layer {
  std::optional<Rect> reach;   // all it may touch; none when unknown before it is drawn
  std::optional<Rect> opaque;  // what it paints over whole; none when it lets anything through
};

struct Occlusion {
  std::vector<bool> hidden;           // nothing of it would show
  std::vector<std::optional<Rect>> hole;  // a part that later opaque layers paint over
};

// Layers back to front. A hole is the largest later opaque part over the layer, shrunk
// by a pixel on every side so that what is left out never shows at its edges.
Occlusion occlude(const std::vector<Layer>& layers);

// `r` without `hole`: up to four rectangles, bands above and below and the sides between.
std::vector<Rect> around(const Rect& r, const Rect& hole);

}  // namespace platform::sdl
