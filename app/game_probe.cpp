// Reads the game's state for the console without going through the singleton lookup
// (which would log a line when a store is missing).
#include "app/game_probe.h"

#include <cmath>

#include "game/hints/hint_view.h"
#include "game/state/fade_manager.h"
#include "game/state/flag_names.h"
#include "game/state/flag_stores.h"
#include "game/state/strips.h"

namespace app {

namespace {

// Answers the console by looking the state up in the scene at each call, keeping nothing between
// calls, so a scene change needs no reset here. read and write serve both flag stores, with the
// FlagStore value choosing the component class. The view and page numbers are worked out from
// where the strip objects stand, after steps has turned away a strip that is absent or not level.
// State that is missing comes back as nullopt, None or false.
template <class Store>
std::optional<std::vector<bool>> read(engine::Engine& e) {
  auto* s = e.scene().find_first<Store>();
  if (!s) return std::nullopt;
  std::vector<bool> out(s->flags.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = s->flags.at(i);
  return out;
}

// `error` must point to a string, since both failures write through it. `what` only names the
// store in those messages.
template <class Store>
bool write(engine::Engine& e, int index, bool value, std::string* error, const char* what) {
  auto* s = e.scene().find_first<Store>();
  if (!s) {
    *error = std::string("no ") + what + " flag store in the loaded scenes";
    return false;
  }
  // The sign is tested before the cast, because -1 would turn into a huge index.
  if (index < 0 || !s->flags.put(static_cast<size_t>(index), value)) {
    *error = std::string(what) + " flag " + std::to_string(index) + " is outside the store (0 to " +
             std::to_string(s->flags.size() - 1) + ")";
    return false;
  }
  return true;
}

// The strip position as a whole number of steps, if it is one and the strip is level.
std::optional<long> steps(const engine::Object* strip) {
  if (!strip || std::fabs(strip->local_position.y) > 0.5) return std::nullopt;
  return game::strips::steps_at(strip->local_position.x);
}

}  // namespace

std::optional<std::vector<bool>> EscapeRoomProbe::flags(console::FlagStore store) const {
  return store == console::FlagStore::Progress ? read<game::veskFlagManager>(engine_) : read<game::GdManager>(engine_);
}

bool EscapeRoomProbe::set_flag(console::FlagStore store, int index, bool value, std::string* error) {
  return store == console::FlagStore::Progress ? write<game::veskFlagManager>(engine_, index, value, error, "progress")
                                               : write<game::GdManager>(engine_, index, value, error, "consent");
}

std::string EscapeRoomProbe::flag_name(console::FlagStore store, size_t index) const {
  return store == console::FlagStore::Progress ? game::flag_name(index) : game::consent_name(index);
}

std::optional<size_t> EscapeRoomProbe::flag_named(console::FlagStore store, const std::string& name) const {
  std::optional<size_t> index;
  if (store == console::FlagStore::Progress) {
    if (auto f = game::flag_named(name)) index = static_cast<size_t>(*f);
  } else if (auto c = game::consent_named(name)) {
    index = static_cast<size_t>(*c);
  }
  return index;
}

std::optional<int> EscapeRoomProbe::view() const {
  const engine::Object* strip = engine_.scene().find("PanelRooms");
  // steps serves only as a gate here; the number itself comes from view_at.
  if (!steps(strip)) return std::nullopt;
  const auto n = game::strips::view_at(strip->local_position.x);
  // Views count from 1, so 0 is rejected while kViewCount itself is valid.
  if (!n || *n < 1 || *n > game::strips::kViewCount) return std::nullopt;
  return n;
}

console::PageState EscapeRoomProbe::page() const {
  auto k = steps(engine_.scene().find("PanelItems"));
  if (!k) return {};
  // Step -1 is the closed position, and slots run from 0 to kPageCount - 1. Other positions give
  // the default PageState, whose kind is None, just like a missing strip.
  if (*k == -1) return {console::PageState::Closed, 0};
  if (*k < 0 || *k >= game::strips::kPageCount) return {};
  return {console::PageState::Slot, static_cast<int>(*k)};
}

bool EscapeRoomProbe::fading() const {
  auto* fader = engine_.scene().find_first<game::FadeManager>();
  // A scene without a fader counts as not fading.
  return fader && fader->isFading;
}

std::optional<console::GameProbe::Hint> EscapeRoomProbe::hint() const {
  auto* view = engine_.scene().find_first<game::HintView>();
  if (!view) return std::nullopt;
  // The view counts levels from 0 and Hint from 1, so level 0 is reported as 1.
  return Hint{view->current_step(), view->level() + 1};
}

}  // namespace app
