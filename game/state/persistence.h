// Progress and consent in the preference store: one integer per flag, 1 or 0.
#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

std::string progress_key(size_t index);  // "veskflag007"
std::string consent_key(size_t index);   // "gd001"

// Each goes through the store's Instance; a missing store stops it (after the lookup's log line).
void save_progress(engine::Engine& engine);     // every progress flag, in rising order
void restore_progress(engine::Engine& engine);  // every flag overwritten; missing reads 0, non-zero true
void save_consent(engine::Engine& engine);
void load_consent(engine::Engine& engine);

}  // namespace game
