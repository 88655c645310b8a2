// Component conveniences that forward to the engine.
#include "engine/component.h"

#include "engine/engine.h"

namespace engine {

bool Component::active() const { return alive() && object_->active_in_hierarchy(); }
void Component::invoke(const std::string& op, float seconds) { engine_->invoke(*this, op, seconds); }
void Component::cancel_invokes() { engine_->cancel_invokes(*this); }
void Component::start_sequence(Task task) { engine_->start_sequence(*this, std::move(task)); }
void Component::destroy_self() { engine_->destroy(this); }
void Component::destroy_object() { engine_->destroy(object_); }

}  // namespace engine
