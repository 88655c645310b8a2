// The one interpreter of the room's rule rows.
#include "game/rules/rules.h"

#include "game/state/audio_manager.h"
#include "game/state/flag_stores.h"

namespace game::rules {

namespace {

bool holds(const Case& c, const FlagArray<Flag, kProgressFlagCount>& flags) {
  for (const Test& t : c.tests)
    if (flags[t.flag] != t.set) return false;
  return true;
}

}  // namespace

int run_rule(const Rule& rule, Host& host) {
  auto* store = veskFlagManager::Instance();
  if (!store) return -1;
  for (std::size_t i = 0; i < rule.cases.size(); ++i) {
    const Case& c = rule.cases[i];
    if (!holds(c, store->flags)) continue;
    for (const Effect& e : c.effects) {
      switch (e.what) {
        case Do::SetFlag: store->flags.set(static_cast<Flag>(e.n), true); break;
        case Do::ClearFlag: store->flags.set(static_cast<Flag>(e.n), false); break;
        case Do::HideFrame: host.hide_frame(e.n); break;
        case Do::Sound: play_se(e.n); break;
        case Do::View: host.show_view(e.n); break;
        case Do::Page: host.show_page(e.n); break;
        case Do::Schedule: host.schedule(e.op, e.seconds); break;
      }
    }
    return static_cast<int>(i);
  }
  return -1;
}

}  // namespace game::rules
