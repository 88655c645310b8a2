// Software drawing of the draw list into an RGB picture.
#include "platform/headless/software_frame.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_image.h>

namespace platform {

namespace {

// Paints a draw list into an RGB picture on the CPU. `draw` fits the canvas into the output,
// centred with black margins, and paints items in list order so that later ones cover earlier
// ones. `draw_item` finds the item's picture or texture, narrows down the pixels to visit, then
// maps each pixel centre back into the unrotated rectangle to pick a colour and blend it. Text is
// skipped, and so are sprites whose image cannot be found.
constexpr float kCanvasW = 1080, kCanvasH = 1920;
constexpr size_t kMaxPictures = 48;  // decoded pictures kept at once

// A colour with channels nominally 0..1 and alpha not yet multiplied in; values are clamped only
// when blended.
struct Sample {
  float r, g, b, a;
};

}  // namespace

SoftwareFrame::SoftwareFrame(std::filesystem::path picture_dir) : picture_dir_(std::move(picture_dir)) {}

// A failed read is cached too, as an entry without a positive width, so the file is not tried
// again until the cache is cleared. The returned pointer must not be kept across calls, since a
// later one may clear the cache.
const SoftwareFrame::Picture* SoftwareFrame::picture(const std::string& name) {
  if (name.empty() || picture_dir_.empty()) return nullptr;
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second.width > 0 ? &it->second : nullptr;
  // A bounded cache: a capture touches few pictures, but a long run sees many.
  if (pictures_.size() >= kMaxPictures) pictures_.clear();
  Picture pic;
  // A name may not climb out of the picture folder.
  bool safe = name.find("..") == std::string::npos && name.front() != '/';
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels gives four bytes per pixel whatever the file holds, which the `i * 4`
  // indexing in `draw_item` relies on.
  std::uint8_t* data = safe ? stbi_load((picture_dir_ / name).string().c_str(), &w, &h, &n, 4) : nullptr;
  if (data) {
    pic.width = w;
    pic.height = h;
    pic.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
  } else if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
    missing_.push_back(name);
  }
  auto& slot = pictures_[name] = std::move(pic);
  return slot.width > 0 ? &slot : nullptr;
}

RgbImage SoftwareFrame::draw(const DrawList& list, int width, int height) {
  RgbImage out;
  out.width = std::max(0, width);
  out.height = std::max(0, height);
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3, 0);
  // The smaller ratio keeps the whole canvas visible. For a 540 x 1200 output the ratios are 0.5
  // and 0.625, so the scale is 0.5, `ox` is 0 and `oy` is (1200 - 960) / 2 = 120.
  float scale = std::min(static_cast<float>(out.width) / kCanvasW, static_cast<float>(out.height) / kCanvasH);
  float ox = (static_cast<float>(out.width) - kCanvasW * scale) / 2;
  float oy = (static_cast<float>(out.height) - kCanvasH * scale) / 2;
  for (const auto& item : list.items) draw_item(out, item, scale, ox, oy);
  return out;
}

void SoftwareFrame::draw_item(RgbImage& out, const DrawItem& item, float scale, float ox, float oy) {
  if (item.kind == DrawKind::Text) return;
  const Picture* pic = nullptr;
  const RgbImage* tex = nullptr;
  if (item.kind == DrawKind::Sprite) {
    // A texture id of 0 or more wins over the picture name.
    if (item.texture_id >= 0) {
      auto it = textures_.find(item.texture_id);
      if (it == textures_.end() || it->second.width <= 0) return;
      tex = &it->second;
    } else {
      pic = picture(item.picture);
      if (!pic) return;
    }
  }
  // Everything in pixels from here on.
  auto to_px = [&](const Rect& r) {
    return item.screen_space ? r : Rect{ox + r.x * scale, oy + r.y * scale, r.w * scale, r.h * scale};
  };
  Rect dst = to_px(item.dst);
  if (dst.w <= 0 || dst.h <= 0) return;
  Rect area{0, 0, static_cast<float>(out.width), static_cast<float>(out.height)};
  // Canvas items are cut at the canvas edge and leave the margins alone; screen-space items may
  // cover the margins.
  if (!item.screen_space) area = area.intersect(Rect{ox, oy, kCanvasW * scale, kCanvasH * scale});
  if (item.has_clip) area = area.intersect(to_px(item.clip));
  if (area.empty()) return;

  float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
  float a = item.rotation_deg * 3.14159265358979f / 180.0f;
  float ca = std::cos(a), sa = std::sin(a);
  // The rotated rectangle's bounding box bounds the pixels to visit.
  float hw = (std::fabs(ca) * dst.w + std::fabs(sa) * dst.h) / 2;
  // A 100 x 40 rectangle turned by 90 degrees gets half extents of about 20 and 50.
  float hh = (std::fabs(sa) * dst.w + std::fabs(ca) * dst.h) / 2;
  Rect box = area.intersect(Rect{cx - hw, cy - hh, 2 * hw, 2 * hh});
  if (box.empty()) return;
  // Rounding outwards keeps partly covered edge pixels in the loop; the tests on pixel centres
  // below decide which are painted.
  int x0 = static_cast<int>(std::floor(box.x)), x1 = static_cast<int>(std::ceil(box.x + box.w));
  int y0 = static_cast<int>(std::floor(box.y)), y1 = static_cast<int>(std::ceil(box.y + box.h));
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, out.width);
  y1 = std::min(y1, out.height);

  for (int py = y0; py < y1; ++py) {
    float sy = static_cast<float>(py) + 0.5f;
    // Tests the row alone: `area` is not empty, so its own left edge is always inside
    // horizontally.
    if (!area.contains(area.x, sy)) continue;
    for (int px = x0; px < x1; ++px) {
      float sx = static_cast<float>(px) + 0.5f;
      if (!area.contains(sx, sy)) continue;
      // Back into the unrotated rectangle (rotation is clockwise on screen).
      float dx = sx - cx, dy = sy - cy;
      float ux = dx * ca + dy * sa, uy = -dx * sa + dy * ca;
      float u = (ux + dst.w / 2) / dst.w, v = (uy + dst.h / 2) / dst.h;
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      Sample s{item.tint.r, item.tint.g, item.tint.b, item.tint.a};
      if (pic || tex) {
        float su = item.src_uv.x + u * item.src_uv.w, sv = item.src_uv.y + v * item.src_uv.h;
        int w = pic ? pic->width : tex->width, h = pic ? pic->height : tex->height;
        // Takes the nearest texel without smoothing; the clamp keeps the index valid when `src_uv`
        // reaches or passes the picture's edge. With `src_uv.w` at 0.5, `u` at 0.5 and a width of
        // 200, `su` is 0.25 and `tx` is 50.
        int tx = std::clamp(static_cast<int>(su * static_cast<float>(w)), 0, w - 1);
        int ty = std::clamp(static_cast<int>(sv * static_cast<float>(h)), 0, h - 1);
        size_t i = static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx);
        if (pic) {
          const std::uint8_t* t = &pic->rgba[i * 4];
          s = {s.r * t[0] / 255.0f, s.g * t[1] / 255.0f, s.b * t[2] / 255.0f, s.a * t[3] / 255.0f};
        } else {
          const std::uint8_t* t = &tex->pixels[i * 3];
          // Textures are RGB only, so their opacity comes from the tint alone.
          s = {s.r * t[0] / 255.0f, s.g * t[1] / 255.0f, s.b * t[2] / 255.0f, s.a};
        }
      }
      float alpha = std::clamp(s.a, 0.0f, 1.0f);
      if (alpha <= 0) continue;
      std::uint8_t* d = &out.pixels[(static_cast<size_t>(py) * static_cast<size_t>(out.width) + static_cast<size_t>(px)) * 3];
      float src[3] = {s.r, s.g, s.b};
      for (int c = 0; c < 3; ++c) {
        // Full white at alpha 0.5 over a stored 100 gives 127.5 + 50 = 177.5, which rounds to 178.
        float v2 = std::clamp(src[c], 0.0f, 1.0f) * 255.0f * alpha + static_cast<float>(d[c]) * (1 - alpha);
        d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v2, 0.0f, 255.0f)));
      }
    }
  }
}

}  // namespace platform
