// The connectivity check.
#include "game/shell/connectivity.h"

#include "game/state/flag_stores.h"

namespace game {

// Polls the platform's reachability on each call and mirrors it into the window and the Offline
// flag, which NowNetwork reads.
void connectivity_check(engine::Engine& engine, engine::Object* network_window) {
  bool offline = !engine.platform().reachable();
  if (network_window) network_window->set_active(offline);
  if (auto* f = veskFlagManager::Instance(engine)) f->flags.set(Flag::Offline, offline);
}

}  // namespace game
