// Saving and restoring the flag stores; lengths come from the stores themselves.
#include "game/state/persistence.h"

#include <cstdio>

#include "game/state/flag_stores.h"

namespace game {

namespace {

// Pads the index with zeros to at least three digits, so 7 under "gd" gives "gd007". Saved data is
// found again only by this exact text, so changing the format orphans existing saves.
std::string key(const char* prefix, size_t index) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%03zu", index);
  return prefix + std::string(digits);
}

template <class Store>
void save(engine::Engine& engine, const char* prefix) {
  auto* store = Store::Instance(engine);
  auto& prefs = engine.prefs();
  if (!store) return;
  // Clear flags are written too, as 0, so a 1 left by an earlier save cannot come back on load.
  for (size_t i = 0; i < store->flags.size(); ++i) prefs.set_int(key(prefix, i), store->flags.at(i) ? 1 : 0);
}

template <class Store>
void load(engine::Engine& engine, const char* prefix) {
  auto* store = Store::Instance(engine);
  auto& prefs = engine.prefs();
  if (!store) return;
  for (size_t i = 0; i < store->flags.size(); ++i) store->flags.put(i, prefs.get_int(key(prefix, i)) != 0);
}

}  // namespace

// The prefixes here must match those passed to save and load below, or these keys name entries
// nobody writes.
std::string progress_key(size_t index) { return key("veskflag", index); }
std::string consent_key(size_t index) { return key("gd", index); }

void save_progress(engine::Engine& engine) { save<veskFlagManager>(engine, "veskflag"); }
void restore_progress(engine::Engine& engine) { load<veskFlagManager>(engine, "veskflag"); }
void save_consent(engine::Engine& engine) { save<GdManager>(engine, "gd"); }
void load_consent(engine::Engine& engine) { load<GdManager>(engine, "gd"); }

}  // namespace game
