// Saving and restoring the flag stores; lengths come from the stores themselves.
#include "game/state/persistence.h"

#include <cstdio>

#include "game/state/flag_stores.h"

namespace game {

namespace {

std::string key(const char* prefix, size_t index) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%03zu", index);
  return prefix + std::string(digits);
}

template <class Store>
void save(engine::Prefs& prefs, const char* prefix) {
  auto* store = Store::Instance();
  if (!store) return;
  for (size_t i = 0; i < store->flags.size(); ++i) prefs.set_int(key(prefix, i), store->flags.at(i) ? 1 : 0);
}

template <class Store>
void load(engine::Prefs& prefs, const char* prefix) {
  auto* store = Store::Instance();
  if (!store) return;
  for (size_t i = 0; i < store->flags.size(); ++i) store->flags.put(i, prefs.get_int(key(prefix, i)) != 0);
}

}  // namespace

std::string progress_key(size_t index) { return key("veskflag", index); }
std::string consent_key(size_t index) { return key("gd", index); }

void save_progress(engine::Prefs& prefs) { save<veskFlagManager>(prefs, "veskflag"); }
void restore_progress(engine::Prefs& prefs) { load<veskFlagManager>(prefs, "veskflag"); }
void save_consent(engine::Prefs& prefs) { save<GdManager>(prefs, "gd"); }
void load_consent(engine::Prefs& prefs) { load<GdManager>(prefs, "gd"); }

}  // namespace game
