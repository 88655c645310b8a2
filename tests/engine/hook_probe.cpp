// The hook-recording test component.
#include "tests/engine/hook_probe.h"

namespace engine_tests {

// Built on the first call and shared by every probe, so lines from different probes stay in the
// order they were written. Callers clear it through the returned reference.
std::vector<std::string>& events() {
  static std::vector<std::string> list;
  return list;
}

void HookProbe::update() {
  events().push_back(tag + ".update");
  if (destroy_other_in_update && other) {
    engine().scene().destroy(other);
    // One shot: later updates must not reuse the pointer.
    destroy_other_in_update = false;
  }
  if (spawn_in_update) {
    spawn_in_update = false;
    engine::Object* o = engine().scene().create_object("Spawned", &object());
    auto probe = std::make_unique<HookProbe>();
    // Set before attaching, since awake and enable log the tag.
    probe->tag = "spawned";
    engine().scene().attach_component(*o, std::move(probe));
  }
}

void HookProbe::describe(engine::TypeBuilder<HookProbe>& t) {
  t.field("tag", &HookProbe::tag).field("other", &HookProbe::other);
  t.op("Ping", &HookProbe::Ping).op("Add", &HookProbe::Add).op("Count", &HookProbe::Count);
}

ENGINE_COMPONENT(HookProbe);

}  // namespace engine_tests
