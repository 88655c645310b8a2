// The flat list of things to draw in one frame, in back-to-front order.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  Rect intersect(const Rect& o) const;
  bool empty() const { return w <= 0 || h <= 0; }
};

inline Rect Rect::intersect(const Rect& o) const {
  float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
  float x1 = (x + w) < (o.x + o.w) ? (x + w) : (o.x + o.w);
  float y1 = (y + h) < (o.y + o.h) ? (y + h) : (o.y + o.h);
  return Rect{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

enum class DrawKind { Sprite, Text, Rect };

struct DrawItem {
  DrawKind kind = DrawKind::Sprite;
  // Destination in reference-canvas units (1080 x 1920, y down), or in screen
  // pixels when `screen_space` is set (immediate-mode overlay drawing).
  Rect dst;
  bool screen_space = false;
  float rotation_deg = 0;  // clockwise on screen, about the centre of dst
  Color tint;
  bool has_clip = false;
  Rect clip;  // same space as dst
  // Sprites: a picture of the content folder, or an engine texture (texture_id >= 0).
  std::string picture;
  int texture_id = -1;
  Rect src_uv{0, 0, 1, 1};  // part of the picture, 0..1 (fill amounts crop it)
  // Text.
  std::string text;  // UTF-8
  float font_size = 40;
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  int visible_letters = -1;          // letters drawn, -1 for all
  std::vector<float> letter_alpha;   // per-letter alpha multiplier; empty for all 1
  bool operator==(const DrawItem&) const = default;
};

// A picture that a tap is likely to show next, and the size it will be drawn at.
struct PrefetchPicture {
  std::string picture;
  float w = 1080, h = 1920;  // reference-canvas units; the default covers the canvas
  bool operator==(const PrefetchPicture&) const = default;
};

struct DrawList {
  std::vector<DrawItem> items;
  // Pictures that a tap is likely to show next (decoded ahead of time), most likely first.
  std::vector<PrefetchPicture> prefetch;
};

}  // namespace platform
