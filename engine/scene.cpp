// Object lifetime: creation and enable hooks, marking dead, freeing after the frame.
#include "engine/scene.h"

#include <algorithm>

#include "engine/registry.h"

namespace engine {

// Every component of the object gets its creation hook before any enable hook of it,
// so that a component can reach a sibling that is already set up when it is enabled.
void Scene::wake(Object& object) {
  const auto& components = object.components();
  // The count is taken once and elements are reached by index, because a hook may attach another
  // component here and make the vector grow. attach_component wakes the object again for such a
  // newcomer.
  size_t n = components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components[i].get();
    // The object's state is asked again for each component, since an awake may hide the object.
    // Those left out get their hook when it is next shown. The flag is set before the call, so a
    // nested wake cannot run awake twice.
    if (c->alive() && !c->awoken_ && object.active_in_hierarchy()) {
      c->awoken_ = true;
      c->awake();
    }
  }
  for (size_t i = 0; i < n; ++i) {
    Component* c = components[i].get();
    // on_hierarchy_disabled clears enabled_called_ but not awoken_, so an object shown again gets
    // on_enable once more and awake only once.
    if (c->alive() && c->awoken_ && !c->enabled_called_ && object.active_in_hierarchy()) {
      c->enabled_called_ = true;
      c->on_enable();
    }
  }
}

Scene::~Scene() = default;

// The parent, or the scene for a root, owns the object; the returned pointer is only a view of it.
// No hook runs, as there are no components yet.
Object* Scene::create_object(const std::string& name, Object* parent) {
  auto owned = std::make_unique<Object>(&engine_, name);
  Object* raw = owned.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  return raw;
}

void Scene::enlist(Component& component) {
  component.order_ = next_order_++;
  components_.push_back(&component);
}

void Scene::attach_component(Object& object, std::unique_ptr<Component> component, bool run_hooks) {
  Component* c = component.get();
  c->object_ = &object;
  c->engine_ = &engine_;
  c->type_ = Registry::global().find(typeid(*c));
  if (!c->type_) {
    static TypeInfo unregistered{"(unregistered component)", {}, {}, {}, {}};
    c->type_ = &unregistered;
  }
  object.components_.push_back(std::move(component));
  // Without hooks the component has its object, engine and type, but no place in components_ and
  // no order until adopt enlists it.
  if (!run_hooks) return;
  // Enlisting comes before the hooks, so a component that awake attaches gets a later place than
  // its creator.
  enlist(*c);
  if (object.active_in_hierarchy()) wake(object);
}

void Scene::adopt(std::vector<std::unique_ptr<Object>> roots) {
  // With two roots already loaded and three adopted, first is 2 and hooks start at index 2. All
  // new roots are enlisted and in roots_ before any hook runs, so a hook can find objects anywhere
  // in the new scene.
  size_t first = roots_.size();
  std::function<void(Object&)> enlist_all = [&](Object& o) {
    for (auto& c : o.components_) enlist(*c);
    for (auto& child : o.children_) enlist_all(*child);
  };
  for (auto& root : roots) {
    enlist_all(*root);
    roots_.push_back(std::move(root));
  }
  for (size_t i = first; i < roots_.size(); ++i) on_hierarchy_enabled(*roots_[i]);
}

void Scene::unload() {
  for (auto& root : roots_)
    if (!root->persistent_) mark_dead(*root);
  // The memory goes at once instead of after the frame, so no hook of a component being unloaded
  // may still be running when this is called.
  free_dead();
}

void Scene::on_hierarchy_enabled(Object& object) {
  if (object.dead_ || !object.active_in_hierarchy()) return;
  wake(object);
  for (size_t i = 0; i < object.children_.size(); ++i) on_hierarchy_enabled(*object.children_[i]);
}

void Scene::on_hierarchy_disabled(Object& object) {
  for (const auto& c : object.components_)
    if (c->alive() && c->enabled_called_) {
      c->enabled_called_ = false;
      c->on_disable();
    }
  // A child switched off by itself was hidden before and has had its on_disable, so its whole
  // subtree is passed over.
  for (size_t i = 0; i < object.children_.size(); ++i)
    if (object.children_[i]->active_) on_hierarchy_disabled(*object.children_[i]);
}

// Children die before their parent's components, and dead_ is set last. A component is marked dead
// before its on_destroy, so destroying it again from that hook does nothing. Components that never
// awoke get no on_destroy.
void Scene::mark_dead(Object& object) {
  if (object.dead_) return;
  for (size_t i = 0; i < object.children_.size(); ++i) mark_dead(*object.children_[i]);
  for (const auto& c : object.components_) {
    if (!c->alive()) continue;
    c->token_->alive = false;
    if (c->awoken_) c->on_destroy();
  }
  object.dead_ = true;
  object.token_->alive = false;
  has_dead_ = true;
}

void Scene::destroy(Object* object) {
  if (object) mark_dead(*object);
}

void Scene::destroy(Component* component) {
  if (!component || !component->alive()) return;
  component->token_->alive = false;
  if (component->awoken_) component->on_destroy();
  has_dead_ = true;
}

void Scene::keep_across_loads(Object* object) {
  while (object && object->parent_) object = object->parent_;
  if (object) object->persistent_ = true;
}

bool Scene::free_dead() {
  if (!has_dead_) return false;
  has_dead_ = false;
  // The raw pointers must go first: the test reads both the component and its object, which the
  // sweeps below free.
  std::erase_if(components_, [](Component* c) { return !c->alive() || c->object_->dead_; });
  std::function<void(Object&)> sweep = [&](Object& o) {
    std::erase_if(o.components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
    std::erase_if(o.children_, [](const std::unique_ptr<Object>& c) { return c->dead_; });
    for (auto& child : o.children_) sweep(*child);
  };
  std::erase_if(roots_, [](const std::unique_ptr<Object>& o) { return o->dead_; });
  for (auto& root : roots_) sweep(*root);
  return true;
}

Object* Scene::find(const std::string& name_or_path) const {
  size_t slash = name_or_path.find('/');
  for (const auto& root : roots_) {
    if (root->dead_) continue;
    if (slash == std::string::npos) {
      if (root->name_ == name_or_path) return root.get();
      if (Object* o = root->find_descendant(name_or_path)) return o;
    } else if (root->name_ == name_or_path.substr(0, slash)) {
      // A root of the right name without the rest of the path does not end the search, as another
      // root may share the name.
      if (Object* o = root->find_path(name_or_path.substr(slash + 1))) return o;
    }
  }
  return nullptr;
}

Component* Scene::find_first(const std::string& type_name) const {
  Component* fallback = nullptr;
  for (Component* c : components_) {
    if (!c->alive() || c->object_->dead_ || c->type().name != type_name) continue;
    if (c->object_->active_in_hierarchy()) return c;
    // A component on a hidden object is returned only if the whole list holds none on a shown one;
    // the earliest created wins in both cases.
    if (!fallback) fallback = c;
  }
  return fallback;
}

void Scene::start_and_update() {
  // Hooks may add to components_ but destroying only marks, so indexes below n stay valid until
  // free_dead. Every due start runs before the first update.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c->started_ && c->awoken_ && c->active()) {
      c->started_ = true;
      c->start();
    }
  }
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // active() is asked again because a start or an earlier update may have hidden or destroyed
    // this component.
    if (c->started_ && c->active()) c->update();
  }
}

void Scene::overlay() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->active()) c->on_overlay();
  }
}

void Scene::collect_prefetch(std::vector<platform::PrefetchPicture>& pictures) const {
  for (Component* c : components_)
    if (c->started_ && c->active()) c->collect_prefetch(pictures);
}

void Scene::app_pause(bool paused) {
  size_t n = components_.size();
  // Unlike the frame hooks, this does not ask active() or started_, so awoken components on hidden
  // objects hear of the pause too.
  for (size_t i = 0; i < n; ++i)
    if (components_[i]->alive() && components_[i]->awoken_) components_[i]->on_app_pause(paused);
}

}  // namespace engine
