// The boot splash.
#include "game/shell/splash.h"

#include "game/state/fade_manager.h"
#include "game/state/flag_stores.h"
#include "game/state/persistence.h"

namespace game {

// Loads the stored consent flags, waits 3 seconds, then picks the next scene by ConsentDone. The
// load must come before Go1, which reads that flag.
void splashMove::describe(engine::TypeBuilder<splashMove>& t) { t.op("Go1", &splashMove::Go1); }

void splashMove::awake() {
  load_consent(engine());
  invoke("Go1", 3.0f);
}

void splashMove::Go1() {
  auto* consent = GdManager::Instance(engine());
  if (!consent) return;
  load_level(engine(), consent->flags[Consent::ConsentDone] ? "vesktitle" : "gdpr", 0);
}

ENGINE_COMPONENT(splashMove);

}  // namespace game
