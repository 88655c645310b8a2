// The one interpreter of the room's rule rows.
#include "game/rules/rules.h"

#include "game/state/audio_manager.h"
#include "game/state/flag_stores.h"

namespace game::rules {

namespace {

// Picks the case of a rule that applies and carries out flag and sound effects. run_rule calls
// first_case once, then offers each effect to do_managed; false passes it to the host.
bool holds(const Case& c, const FlagArray<Flag, kProgressFlagCount>& flags) {
  for (const Test& t : c.tests)
    if (flags[t.flag] != t.set) return false;
  // A case without tests arrives here directly, so always(...) holds.
  return true;
}

}  // namespace

int first_case(engine::Engine& engine, const Rule& rule) {
  auto* store = veskFlagManager::Instance(engine);
  if (!store) return -1;
  for (std::size_t i = 0; i < rule.cases.size(); ++i)
    if (holds(rule.cases[i], store->flags)) return static_cast<int>(i);
  return -1;
}

bool do_managed(engine::Engine& engine, const Effect& e) {
  switch (e.what) {
    case Do::SetFlag:
    case Do::ClearFlag:
      if (auto* store = veskFlagManager::Instance(engine)) store->flags.set(static_cast<Flag>(e.n), e.what == Do::SetFlag);
      return true;
    case Do::Sound: play_se(engine, e.n); return true;
    default: return false;
  }
}

}  // namespace game::rules
