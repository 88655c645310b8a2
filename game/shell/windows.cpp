// The room scene's window controller.
#include "game/shell/windows.h"

#include <string>

#include "game/shell/connectivity.h"
#include "game/shell/links.h"
#include "game/state/audio_manager.h"
#include "game/state/flag_stores.h"
#include "game/state/persistence.h"

namespace game {

// Runs the room's windows from tables. describe turns each kWindowMoves row into an op that calls
// move, and each kWindowLinks row into one that opens a link. move sets the row's flag, plays the
// sound and slides the panel; awake reads flags from the same store to decide which windows start
// open.
void MovesWindowVesk::describe(engine::TypeBuilder<MovesWindowVesk>& t) {
  t.field("storywindow", &MovesWindowVesk::storywindow)
      .field("seikou", &MovesWindowVesk::seikou)
      .field("Howto", &MovesWindowVesk::Howto)
      .field("Menuwindow", &MovesWindowVesk::Menuwindow)
      .field("NetworkWindow", &MovesWindowVesk::NetworkWindow)
      .field("SNSwindow", &MovesWindowVesk::SNSwindow)
      .field("HINTwindow", &MovesWindowVesk::HINTwindow)
      .field("TITLEBACKWINDOW", &MovesWindowVesk::TITLEBACKWINDOW);
  // The lambda holds a reference to the row, so kWindowMoves must outlive the registered ops. The
  // link ops below copy their key instead.
  for (const WindowMove& row : kWindowMoves) t.op(std::string(row.op), [&row](MovesWindowVesk& w) { w.move(row); });
  t.op("Save", &MovesWindowVesk::Save);
  for (const LinkOp& l : kWindowLinks)
    t.op(std::string(l.op), [key = l.key](MovesWindowVesk& w) { open_link(w.engine(), key); });
}

engine::Object* MovesWindowVesk::panel(Panel p) const {
  switch (p) {
    case Panel::Story: return storywindow;
    case Panel::Howto: return Howto;
    case Panel::Menu: return Menuwindow;
    case Panel::SNS: return SNSwindow;
    case Panel::Hint: return HINTwindow;
    case Panel::TitleBack: return TITLEBACKWINDOW;
  }
  // Reached only by a value outside the cases above; move skips a null panel, as it does an
  // unassigned window.
  return nullptr;
}

void MovesWindowVesk::awake() {
  // Both are hidden before the store is looked up, so they start hidden even when there is none.
  if (NetworkWindow) NetworkWindow->set_active(false);
  if (seikou) seikou->set_active(false);
  auto* f = veskFlagManager::Instance(engine());
  if (!f) return;
  // Both open at once, without a sound; the scene's drawing order decides which lies on top.
  if (!f->flags[Flag::HowtoClosed] && Howto) engine().scheduler().tween_position(*Howto, {0, 0, 0}, 0);
  if (!f->flags[Flag::StoryClosed] && storywindow) engine().scheduler().tween_position(*storywindow, {0, 0, 0}, 0);
}

void MovesWindowVesk::update() { connectivity_check(engine(), NetworkWindow); }

void MovesWindowVesk::move(const WindowMove& row) {
  // The flag comes first: if the row needs one and there is no store, the call ends with no sound
  // and no slide. A row without a flag works without the store.
  if (row.flag) {
    auto* f = veskFlagManager::Instance(engine());
    if (!f) return;
    f->flags.set(*row.flag, true);
  }
  play_se(engine(), kWindowSound);
  if (row.hides_seikou && seikou) seikou->set_active(false);
  // No check of where the window is: a second call starts a new tween to the target.
  if (engine::Object* window = panel(row.panel)) engine().scheduler().tween_position(*window, {row.x, 0, 0}, row.seconds);
}

void MovesWindowVesk::Save() {
  // With no flag store nothing is saved, so neither the sound nor seikou may suggest that it was.
  if (!veskFlagManager::Instance(engine())) return;
  save_progress(engine());
  play_se(engine(), 0);
  if (seikou) seikou->set_active(true);
}

ENGINE_COMPONENT(MovesWindowVesk);

}  // namespace game
