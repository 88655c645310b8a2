// The per-frame connectivity check that the title, room and ending controllers share.
#pragma once

#include "engine/engine.h"

namespace game {

// Not reachable: shows `network_window` and sets flag 0 (Offline); reachable by any
// means: hides it and clears the flag. A null window is skipped; the flag is still written.
void connectivity_check(engine::Engine& engine, engine::Object* network_window);

}  // namespace game
