// Layout on the reference canvas: placements, the draw list, hit testing.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/engine.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr platform::Color kSliderFill{0.95f, 0.8f, 0.45f, 1};
constexpr platform::Color kSliderHandle{1, 1, 1, 1};

// Where `o` sits given its parent's placement (y down on the canvas, rotation clockwise).
Placement place(const Object& o, const Placement& parent) {
  Placement p;
  p.w = o.stretch ? parent.w : o.width;
  p.h = o.stretch ? parent.h : o.height;
  // Offset from the parent's centre in the parent's frame, y up.
  float lx = (o.anchor_x - 0.5f) * parent.w + o.local_position.x;
  float ly = (o.anchor_y - 0.5f) * parent.h + o.local_position.y;
  float a = parent.rotation_deg * kPi / 180.0f;
  float sx = lx, sy = -ly;  // to screen axes
  if (parent.rotation_deg != 0) {
    float rx = sx * std::cos(a) - sy * std::sin(a);
    float ry = sx * std::sin(a) + sy * std::cos(a);
    sx = rx;
    sy = ry;
  }
  p.cx = parent.cx + sx;
  p.cy = parent.cy + sy;
  p.rotation_deg = parent.rotation_deg - o.rotation;  // local rotation is counter-clockwise
  p.clip = parent.clip;
  return p;
}

Placement canvas_placement() {
  Placement p;
  p.cx = kCanvasWidth / 2;
  p.cy = kCanvasHeight / 2;
  p.w = kCanvasWidth;
  p.h = kCanvasHeight;
  return p;
}

// Clip rectangle that `o` gives its children.
platform::Rect child_clip(const Object& o, const Placement& p) {
  return o.clips_children ? p.clip.intersect(p.bounds()) : p.clip;
}

// Walks shown objects in drawing order (parents before children, later siblings on top).
template <class Visit>
void walk_shown(const Object& o, const Placement& parent, const Visit& visit) {
  if (o.dead() || !o.active_self()) return;
  Placement p = place(o, parent);
  visit(o, p);
  Placement for_children = p;
  for_children.clip = child_clip(o, p);
  if (for_children.clip.empty()) return;
  for (const auto& c : o.children()) walk_shown(*c, for_children, visit);
}

// A draw item over the object's rectangle, clipped and turned as the object is.
platform::DrawItem placed_item(platform::DrawKind kind, const Placement& p) {
  platform::DrawItem item;
  item.kind = kind;
  item.dst = p.bounds();
  item.rotation_deg = p.rotation_deg;
  item.has_clip = true;
  item.clip = p.clip;
  return item;
}

// A fill amount below 1 crops the picture from one edge, on the canvas and in the
// picture alike (rotation stays about the full rectangle).
void crop_to_fill(platform::DrawItem& item, const Image& img, float f) {
  platform::Rect b = item.dst;
  bool horizontal = img.fill_method == FillMethod::Horizontal;
  // The kept part starts at the far edge when filling from the end (or, vertically,
  // when filling from the bottom, which is the default).
  bool from_far_edge = horizontal ? img.fill_from_end : !img.fill_from_end;
  if (horizontal) {
    item.src_uv = {from_far_edge ? 1 - f : 0, 0, f, 1};
    item.dst = {from_far_edge ? b.x + b.w * (1 - f) : b.x, b.y, b.w * f, b.h};
  } else {
    item.src_uv = {0, from_far_edge ? 1 - f : 0, 1, f};
    item.dst = {b.x, from_far_edge ? b.y + b.h * (1 - f) : b.y, b.w, b.h * f};
  }
}

}  // namespace

std::optional<Placement> Engine::placement(const Object& object) const {
  std::vector<const Object*> chain;
  for (const Object* o = &object; o; o = o->parent()) chain.push_back(o);
  Placement p = canvas_placement();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Placement here = place(**it, p);
    if (it + 1 != chain.rend()) here.clip = child_clip(**it, here);
    p = here;
  }
  return p;
}

std::vector<Engine::Blocker> Engine::tap_blockers() const {
  std::vector<Blocker> out;
  Placement canvas = canvas_placement();
  for (const auto& root : scene_.roots())
    walk_shown(*root, canvas, [&](const Object& o, const Placement& p) {
      if (o.blocks_taps()) out.push_back({&o, p});
    });
  return out;
}

Object* Engine::hit_test(float x, float y) const { return hit_test(tap_blockers(), x, y); }

Object* Engine::hit_test(const std::vector<Blocker>& blockers, float x, float y) const {
  // Drawn last is on top.
  const Object* hit = nullptr;
  for (auto it = blockers.rbegin(); it != blockers.rend() && !hit; ++it)
    if (it->placement.contains(x, y)) hit = it->object;
  // A panel sliding in already owns the place it is going to: a tap there must not reach
  // what the panel is about to cover (what is drawn above the panel keeps its taps).
  auto below = [](const Object* o, const Object* panel) {
    for (; o; o = o->parent())
      if (o == panel) return true;
    return false;
  };
  std::vector<const Object*> arriving;
  for (const auto& tw : scheduler_.tweens()) {
    const Object* o = tw.object;
    if (!tw.running() || !o->blocks_taps() || !o->active_in_hierarchy()) continue;
    Placement there = *placement(*o);
    there.cx += tw.to.x - o->local_position.x;
    there.cy -= tw.to.y - o->local_position.y;
    there.clip = o->parent() ? placement(*o->parent())->clip : canvas_placement().clip;
    if (there.contains(x, y) && !below(hit, o)) arriving.push_back(o);
  }
  if (arriving.empty()) return const_cast<Object*>(hit);
  // Both are blockers, so their order among the blockers is their drawing order.
  auto index_of = [&](const Object* o) {
    return std::find_if(blockers.begin(), blockers.end(), [&](const Blocker& b) { return b.object == o; }) -
           blockers.begin();
  };
  for (const Object* o : arriving)
    if (!hit || index_of(hit) < index_of(o)) hit = o;
  return const_cast<Object*>(hit);
}

void Engine::escape() {
  // A window is open where it is, or where a running slide takes it: one sliding in is
  // already open, one sliding out already closed.
  auto open = [&](const Object& o, const Placement& p) {
    platform::Rect at = p.bounds();
    for (const auto& tw : scheduler_.tweens()) {
      if (tw.object != &o || !tw.running()) continue;
      at.x += tw.to.x - o.local_position.x;
      at.y -= tw.to.y - o.local_position.y;
    }
    return !at.intersect(p.clip).empty();
  };
  // Drawn last is on top: the last shown object with escape bindings that is open.
  const Object* top = nullptr;
  Placement canvas = canvas_placement();
  for (const auto& root : scene_.roots())
    walk_shown(*root, canvas, [&](const Object& o, const Placement& p) {
      if (!o.on_escape.empty() && open(o, p)) top = &o;
    });
  if (!top) return;
  auto bindings = top->on_escape;
  for (const auto& b : bindings) run_binding(b, const_cast<Object&>(*top), std::nullopt);
}

std::optional<std::pair<float, float>> Engine::tap_point(const Object& object) const {
  return tap_point(tap_blockers(), object);
}

std::optional<std::pair<float, float>> Engine::tap_point(const std::vector<Blocker>& blockers,
                                                         const Object& object) const {
  auto p = placement(object);
  if (!p || !object.active_in_hierarchy()) return std::nullopt;
  platform::Rect seen = p->clip.intersect(p->bounds());
  if (seen.empty()) return std::nullopt;
  auto reaches = [&](float x, float y) {
    for (Object* h = hit_test(blockers, x, y); h; h = h->parent())
      if (h->button || h == &object) return h == &object;
    return false;
  };
  float cx = seen.x + seen.w / 2, cy = seen.y + seen.h / 2;
  if (reaches(cx, cy)) return std::make_pair(cx, cy);
  constexpr int kGrid = 7;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      float x = seen.x + seen.w * (i + 0.5f) / kGrid, y = seen.y + seen.h * (j + 0.5f) / kGrid;
      if (reaches(x, y)) return std::make_pair(x, y);
    }
  return std::nullopt;
}

std::vector<Object*> Engine::tappable_objects() const {
  std::vector<Object*> out;
  // What blocks taps stays as it is while the buttons are tried, so it is gathered once.
  auto blockers = tap_blockers();
  Placement canvas = canvas_placement();
  for (const auto& root : scene_.roots())
    walk_shown(*root, canvas, [&](const Object& o, const Placement&) {
      if (o.button && o.button->interactable && tap_point(blockers, o)) out.push_back(const_cast<Object*>(&o));
    });
  return out;
}

void Engine::build_draw_list() {
  draw_list_.items.clear();
  draw_list_.prefetch.clear();
  Placement canvas = canvas_placement();
  for (const auto& root : scene_.roots())
    walk_shown(*root, canvas, [&](const Object& o, const Placement& p) {
      platform::Rect bounds = p.bounds();
      if (p.rotation_deg == 0 && bounds.intersect(p.clip).empty()) return;
      if (o.image && o.image->enabled) {
        const Image& img = *o.image;
        float f = std::fmax(0.0f, std::fmin(1.0f, img.fill_amount));
        if (f > 0) {
          auto kind = img.picture.empty() && img.texture_id < 0 ? platform::DrawKind::Rect : platform::DrawKind::Sprite;
          platform::DrawItem item = placed_item(kind, p);
          item.picture = img.picture;
          item.texture_id = img.texture_id;
          item.tint = img.tint;
          if (f < 1) crop_to_fill(item, img, f);
          draw_list_.items.push_back(std::move(item));
        }
      }
      if (o.slider && p.rotation_deg == 0) {
        // The part up to the value is filled and a handle stands at the value, so that the
        // player sees both where the slider is and that it can be moved.
        const Slider& sl = *o.slider;
        float span = sl.max - sl.min;
        float f = span > 0 ? std::clamp((sl.value - sl.min) / span, 0.0f, 1.0f) : 0.0f;
        platform::DrawItem fill = placed_item(platform::DrawKind::Rect, p);
        fill.dst.w = bounds.w * f;
        fill.tint = kSliderFill;
        if (fill.dst.w > 0) draw_list_.items.push_back(fill);
        platform::DrawItem handle = placed_item(platform::DrawKind::Rect, p);
        float hw = std::max(24.0f, bounds.h * 0.6f), hh = bounds.h * 1.5f;
        handle.dst = {bounds.x + bounds.w * f - hw / 2, bounds.y + bounds.h / 2 - hh / 2, hw, hh};
        handle.tint = kSliderHandle;
        draw_list_.items.push_back(handle);
      }
      if (o.label && !o.label->text.empty()) {
        const Label& l = *o.label;
        platform::DrawItem item = placed_item(platform::DrawKind::Text, p);
        item.text = l.text;
        item.font_size = l.font_size;
        item.tint = l.color;
        item.halign = l.halign;
        item.valign = l.valign;
        item.visible_letters = l.visible_letters;
        item.letter_alpha = l.letter_alpha;
        draw_list_.items.push_back(std::move(item));
      }
    });
  for (auto& item : overlay_) draw_list_.items.push_back(item);
  scene_.collect_prefetch(draw_list_.prefetch);
}

}  // namespace engine
