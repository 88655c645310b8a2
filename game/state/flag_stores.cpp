// The flag stores and their creation rule: a later copy removes its whole object.
#include "game/state/flag_stores.h"

namespace game {

void veskFlagManager::awake() {
  if (Instance(engine()) == this) engine().scene().keep_across_loads(&object());
  else destroy_object();
}

void veskFlagManager::describe(engine::TypeBuilder<veskFlagManager>& t) { t.op("ResetFlags", &veskFlagManager::ResetFlags); }

void GdManager::awake() {
  if (Instance(engine()) == this) engine().scene().keep_across_loads(&object());
  else destroy_object();
}

void GdManager::describe(engine::TypeBuilder<GdManager>& t) { t.op("ResetFlags", &GdManager::ResetFlags); }

ENGINE_COMPONENT(veskFlagManager);
ENGINE_COMPONENT(GdManager);

}  // namespace game
