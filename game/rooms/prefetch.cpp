// Reachable views from the buttons of a view and the room's rule tables.
#include "game/rooms/prefetch.h"

#include <algorithm>
#include <functional>

#include "engine/engine.h"
#include "game/items/actions_table.h"
#include "game/rooms/navigation_table.h"
#include "game/rooms/views.h"
#include "game/state/strips.h"

namespace game::rooms {

int shown_view(const engine::Object& strip) {
  const auto n = strips::view_at(strip.local_position.x);
  return n && *n >= 1 && *n <= strips::kViewCount ? *n : 0;
}

namespace {

void views_of_rule(const rules::Rule* rule, std::vector<int>& out) {
  if (!rule) return;
  for (const auto& c : rule->cases)
    for (const auto& e : c.effects)
      if (e.what == rules::Do::View) out.push_back(e.n);
}

}  // namespace

std::vector<int> views_reachable_from(const engine::Object& view_object) {
  std::vector<int> out;
  std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
    if (o.button)
      for (const auto& b : o.button->on_click) {
        if (b.type != "MovesVesk") continue;
        if (b.op.rfind("STAGE", 0) == 0 && b.op.size() == 8) {
          int n = std::atoi(b.op.c_str() + 5);
          if (n >= 1 && n <= strips::kViewCount) out.push_back(n);
          continue;
        }
        views_of_rule(rules::find_rule(navigation::kMovementRules, b.op), out);
        views_of_rule(rules::find_rule(items::kItemRules, b.op), out);
      }
    for (const auto& c : o.children()) walk(*c);
  };
  walk(view_object);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void pictures_drawn_by(const engine::Engine& engine, const engine::Object& view_object,
                       std::vector<platform::PrefetchPicture>& out) {
  std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
    if (o.dead() || !o.active_self()) return;
    if (o.image && o.image->enabled && !o.image->picture.empty() && o.image->texture_id < 0 && o.image->fill_amount > 0 &&
        o.image->tint.a > 0)
      if (auto p = engine.placement(o); p && p->w > 0 && p->h > 0) out.push_back({o.image->picture, p->w, p->h});
    for (const auto& c : o.children()) walk(*c);
  };
  walk(view_object);
}

}  // namespace game::rooms
