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

// Works out what a tap could show next and which pictures that takes. A walk over a view's buttons
// turns each binding into view numbers or page slots, without testing flags, so the result does
// not depend on progress. pictures_drawn_by does depend on the current state of the objects, so
// its answer can change while the view stays the same.
int shown_view(const engine::Object& strip) {
  const auto n = strips::view_at(strip.local_position.x);
  return n && *n >= 1 && *n <= strips::kViewCount ? *n : 0;
}

namespace {

// Gathers from every case, whichever would hold now: for views, Idou02vesk gives both 4 and 6.
void effects_of_rule(const rules::Rule* rule, rules::Do what, std::vector<int>& out) {
  if (!rule) return;
  for (const auto& c : rule->cases)
    for (const auto& e : c.effects)
      if (e.what == what) out.push_back(e.n);
}

// What the room controller's buttons on `view_object` may do of one kind (show a view, a
// page), sorted, each once.
std::vector<int> reachable(const engine::Object& view_object, rules::Do what) {
  std::vector<int> out;
  std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
    if (o.button)
      for (const auto& b : o.button->on_click) {
        if (b.type != "MovesVesk") continue;
        // "STAGE" and three digits make 8 characters, so the number starts at index 5: STAGE051
        // gives 51. Text that is no number gives 0 and is dropped by the range test.
        if (b.op.rfind("STAGE", 0) == 0 && b.op.size() == 8) {
          int n = std::atoi(b.op.c_str() + 5);
          if (what == rules::Do::View && n >= 1 && n <= strips::kViewCount) out.push_back(n);
          continue;
        }
        // A name missing from a table gives a null rule, which adds nothing.
        effects_of_rule(rules::find_rule(navigation::kMovementRules, b.op), what, out);
        effects_of_rule(rules::find_rule(items::kItemRules, b.op), what, out);
      }
    for (const auto& c : o.children()) walk(*c);
  };
  walk(view_object);
  std::sort(out.begin(), out.end());
  // unique only drops equal neighbours, so the sort has to come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

std::vector<int> views_reachable_from(const engine::Object& view_object) { return reachable(view_object, rules::Do::View); }

std::vector<int> pages_reachable_from(const engine::Object& view_object) {
  std::vector<int> out = reachable(view_object, rules::Do::Page);
  // Callers index the page names with these slots, so others are dropped.
  out.erase(std::remove_if(out.begin(), out.end(), [](int slot) { return slot < 0 || slot >= strips::kPageCount; }), out.end());
  return out;
}

void pictures_drawn_by(const engine::Engine& engine, const engine::Object& view_object,
                       std::vector<platform::PrefetchPicture>& out) {
  std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
    // A hidden object ends the walk for its children too.
    if (o.dead() || !o.active_self()) return;
    if (o.image && o.image->enabled && !o.image->picture.empty() && o.image->texture_id < 0 && o.image->fill_amount > 0 &&
        o.image->tint.a > 0)
      if (auto p = engine.placement(o); p && p->w > 0 && p->h > 0) out.push_back({o.image->picture, p->w, p->h});
    for (const auto& c : o.children()) walk(*c);
  };
  walk(view_object);
}

}  // namespace game::rooms
