// The ending scene's controller.
#include "game/puzzles/move_end_vesk.h"

#include "game/puzzles/ending_links.h"
#include "game/shell/links.h"
#include "game/state/fade_manager.h"
#include "game/state/flag_stores.h"

namespace game::puzzles {

void MoveEndVesk::awake() {
  if (!EndBGM) return;
  auto* store = veskFlagManager::Instance(engine());
  if (store && store->flags[Flag::BgmOff]) EndBGM->Stop();
  else EndBGM->Play();
}

void MoveEndVesk::update() {
  bool online = engine().platform().reachable();
  if (NetworkWindow) NetworkWindow->set_active(!online);
  if (auto* store = veskFlagManager::Instance(engine())) store->flags.set(Flag::Offline, !online);
}

void MoveEndVesk::open_link(std::string_view op) {
  // Only a sound web address is handed to the browser, also when the settings were
  // never checked at start (a test, a tool); the links module logs otherwise.
  for (const auto& l : kEndingLinks)
    if (l.op == op) game::open_link(engine(), l.key);
}

void MoveEndVesk::OnFollow() { open_link("OnFollow"); }
void MoveEndVesk::OnReview() { open_link("OnReview"); }
void MoveEndVesk::GamesApp() { open_link("GamesApp"); }

void MoveEndVesk::OnTitle() {
  // One switch per ending: a second tap during the fade starts nothing.
  if (leaving_) return;
  leaving_ = load_level(engine(), "vesktitle", 3.0f);
}

void MoveEndVesk::describe(engine::TypeBuilder<MoveEndVesk>& t) {
  t.field("NetworkWindow", &MoveEndVesk::NetworkWindow).field("EndBGM", &MoveEndVesk::EndBGM);
  t.op("OnFollow", &MoveEndVesk::OnFollow)
      .op("OnReview", &MoveEndVesk::OnReview)
      .op("GamesApp", &MoveEndVesk::GamesApp)
      .op("OnTitle", &MoveEndVesk::OnTitle);
}

ENGINE_COMPONENT(MoveEndVesk);

}  // namespace game::puzzles
