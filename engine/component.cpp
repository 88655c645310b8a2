// Component conveniences that forward to the engine.
#include "engine/component.h"

#include "engine/engine.h"

namespace engine {

// Scheduler calls name this component as their owner, and destruction goes through the scene, so
// engine_ must be set before these are used; active() checks alive() before it reads the object.
bool Component::active() const { return alive() && object_->active_in_hierarchy(); }
void Component::invoke(const std::string& op, float seconds) { engine_->scheduler().invoke(*this, op, seconds); }
void Component::cancel_invokes() { engine_->scheduler().cancel_invokes(*this); }
void Component::start_sequence(Task task) { engine_->scheduler().start_sequence(*this, std::move(task)); }
void Component::destroy_self() { engine_->scene().destroy(this); }
void Component::destroy_object() { engine_->scene().destroy(object_); }

}  // namespace engine
