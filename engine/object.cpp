// Scene objects: paths, lookups and the active flag with its hooks.
#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

// Answers questions about a tree of objects: where one sits, whether it is shown, and which
// component or descendant carries a name. A parent owns its children through unique_ptr and
// parent_ is a plain back pointer, so walks up follow parent_ and walks down follow children_. A
// change of the active flag compares the shown state before and after, and only a real change goes
// on to the scene. Name lookups pass over dead objects and components, which can still be in the
// lists.
Object::~Object() = default;

std::string Object::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool Object::active_in_hierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_ || o->dead_) return false;
  return true;
}

void Object::set_active(bool active) {
  if (active == active_) return;
  // Must be read before the flag changes. Under an inactive parent both readings are false, so the
  // flag is stored and the scene hears nothing.
  bool was = active_in_hierarchy();
  active_ = active;
  set_hierarchy_active(was, active_in_hierarchy());
}

void Object::set_hierarchy_active(bool was, bool now) {
  if (was == now) return;
  if (now) engine_->scene().on_hierarchy_enabled(*this);
  else engine_->scene().on_hierarchy_disabled(*this);
}

bool Object::blocks_taps() const {
  if (image && image->enabled && image->raycast_target) return true;
  if (label && label->raycast_target) return true;
  // An invisible hotspot: a button with nothing drawn still takes taps.
  return button && !image && !label;
}

Component* Object::get_component(const std::string& type_name) const {
  for (const auto& c : components_)
    if (c->alive() && c->type().name == type_name) return c.get();
  return nullptr;
}

void Object::set_as_first_sibling() {
  if (!parent_) return;
  auto& list = parent_->children_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) {
      // Only the siblings before it shift, so a walk by index over them still sees each once.
      std::rotate(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return;
    }
}

Object* Object::find_child(const std::string& name) const {
  for (const auto& c : children_)
    if (!c->dead_ && c->name_ == name) return c.get();
  return nullptr;
}

Object* Object::find_descendant(const std::string& name) const {
  for (const auto& c : children_) {
    if (c->dead_) continue;
    if (c->name_ == name) return c.get();
    if (Object* o = c->find_descendant(name)) return o;
  }
  return nullptr;
}

Object* Object::find_path(const std::string& path) const {
  const Object* cur = this;
  size_t start = 0;
  // With "A/B" the first round takes "A" and moves start to 2, the second takes "B" and stops.
  // Start may equal the size, so "A/" goes on to look for a child with an empty name.
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    cur = cur->find_child(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Object*>(cur);
}

}  // namespace engine
