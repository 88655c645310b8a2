// The room controller's operations; the rule rows come from the navigation and item tables.
#include "game/rooms/moves_vesk.h"

#include "game/rooms/prefetch.h"

#include "game/items/actions_table.h"
#include "game/rooms/navigation_table.h"
#include "game/rooms/views.h"
#include "game/state/audio_manager.h"
#include "game/state/fade_manager.h"
#include "game/state/persistence.h"
#include "game/state/strips.h"

namespace game {

// Registers an operation for each view, page and rule row, and carries out the effects that touch
// the scene. A named operation reaches run_rule, which picks a case by the flags and calls back
// show_view, show_page, hide_frame or schedule here. Separately, collect_prefetch reads the
// strip's position and reports the pictures that the next tap may need.
void MovesVesk::show_view(int view) {
  strips::show_view(PanelRooms, view);
}

void MovesVesk::show_page(int slot) {
  strips::show_page(PanelItems, slot);
}


void MovesVesk::hide_frame(int slot) {
  // Slots count from 1 and the array from 0, so slot 10 is Waku[9]; other numbers are ignored.
  if (slot < 1 || slot > 10) return;
  if (engine::Object* frame = Waku[static_cast<size_t>(slot - 1)]) frame->set_active(false);
}

void MovesVesk::schedule(const char* op, float seconds) { invoke(op, seconds); }

void MovesVesk::MizuPlay() {
  if (MIZU1 && MIZU1->alive()) MIZU1->Play();
}

void MovesVesk::MizuStop() {
  if (MIZU1 && MIZU1->alive()) MIZU1->Stop();
}

void MovesVesk::Save() { save_progress(engine()); }

void MovesVesk::ending(int sound, const char* scene) {
  // A negative number means no sound, as GameEnding2 passes.
  if (sound >= 0) play_se(engine(), sound);
  load_level(engine(), scene, 3.0f);
  // Removal comes last, since both calls above still need this component's engine.
  destroy_self();
}

void MovesVesk::GameEnding1() { ending(15, "veskending1"); }
void MovesVesk::GameEnding2() { ending(-1, "veskending2"); }
void MovesVesk::GameEnding3() { ending(18, "veskending3"); }

// run_rule silently skips an effect its host has no method for, so a gap has to stop the build
// here.
static_assert(rules::hosts<MovesVesk>(navigation::kMovementRules) && rules::hosts<MovesVesk>(items::kItemRules),
              "a movement or item row does what the room controller does not offer");

void MovesVesk::describe(engine::TypeBuilder<MovesVesk>& t) {
  t.field("PanelRooms", &MovesVesk::PanelRooms).field("PanelItems", &MovesVesk::PanelItems);
  t.field_family("Waku", &MovesVesk::Waku);
  t.field("MIZU1", &MovesVesk::MIZU1);

  // n is captured by value because the operation runs long after the loop; view 7 becomes
  // STAGE007.
  for (int n = 1; n <= strips::kViewCount; ++n) t.op(rooms::stage_op(n), [n](MovesVesk& m) { m.show_view(n); });
  for (int k = 0; k < static_cast<int>(strips::kPageNames.size()); ++k)
    t.op(std::string(strips::kPageNames[static_cast<size_t>(k)]), [k](MovesVesk& m) { m.show_page(k); });
  // Capturing by reference holds because the rows are constants that live as long as the program.
  for (const rules::Rule& r : navigation::kMovementRules) t.op(r.name, [&r](MovesVesk& m) { rules::run_rule(m.engine(), r, m); });
  for (const rules::Rule& r : items::kItemRules) t.op(r.name, [&r](MovesVesk& m) { rules::run_rule(m.engine(), r, m); });

  t.op("MizuPlay", &MovesVesk::MizuPlay).op("MizuStop", &MovesVesk::MizuStop).op("Save", &MovesVesk::Save);
  t.op("GameEnding1", &MovesVesk::GameEnding1).op("GameEnding2", &MovesVesk::GameEnding2);
  t.op("GameEnding3", &MovesVesk::GameEnding3);
}

void MovesVesk::collect_prefetch(std::vector<platform::PrefetchPicture>& pictures) const {
  if (!PanelRooms) return;
  int view = rooms::shown_view(*PanelRooms);
  // Between views nothing is added, and the lists of the last view are kept.
  if (view == 0) return;
  if (view != prefetched_view_) {
    // The views worked out once per view; what they draw is looked at every frame, since
    // flags show and hide their overlays and items while the player stays here.
    prefetched_view_ = view;
    // Cleared before the lookup, so a view without an object on the strip does not inherit the
    // previous view's lists.
    next_views_.clear();
    next_pages_.clear();
    if (const engine::Object* here = PanelRooms->find_child(rooms::view_object_name(view))) {
      for (int next : rooms::views_reachable_from(*here))
        if (next != view) next_views_.push_back(next);
      next_pages_ = rooms::pages_reachable_from(*here);
    }
  }
  // A page a pickup opens comes first: a view has few of them, and each shows at once.
  if (PanelItems)
    for (int slot : next_pages_)
      if (const engine::Object* page = PanelItems->find_child(std::string(strips::kPageNames[static_cast<size_t>(slot)])))
        rooms::pictures_drawn_by(engine(), *page, pictures);
  for (int next : next_views_)
    if (const engine::Object* there = PanelRooms->find_child(rooms::view_object_name(next)))
      rooms::pictures_drawn_by(engine(), *there, pictures);
}

ENGINE_COMPONENT(MovesVesk);

}  // namespace game
