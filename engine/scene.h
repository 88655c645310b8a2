// The loaded scenes' objects and components: their lifetime, their hooks, lookups.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(engine) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

  Object* create_object(const std::string& name, Object* parent = nullptr);
  // Gives the component to the object. With `run_hooks`, it joins the frame loop and gets
  // its creation and enable hooks now if the object is shown; components built for a scene
  // file wait until `adopt` takes the scene in.
  void attach_component(Object& object, std::unique_ptr<Component> component, bool run_hooks = true);
  // Takes in the roots of a built scene: their components join the frame loop in the
  // order they were built, then they get their creation and enable hooks.
  void adopt(std::vector<std::unique_ptr<Object>> roots);
  // Destroys and frees every root that is not kept across loads.
  void unload();

  // Marked dead at once (no further hooks, delayed calls and sequences die with it),
  // freed by `free_dead` after the frame.
  void destroy(Object* object);
  void destroy(Component* component);
  // The object's root survives scene loads from now on.
  void keep_across_loads(Object* object);
  // Frees what was destroyed; false when nothing was.
  bool free_dead();

  // By slash path from a root ("Canvas/Room/Waku1") or, without a slash, the first
  // object of that name, depth first over the loaded scenes. Live objects only.
  Object* find(const std::string& name_or_path) const;
  // First live component of type T on an object shown in the hierarchy.
  template <class T>
  T* find_first() const;
  // First live component of the registered type, preferring ones on shown objects.
  Component* find_first(const std::string& type_name) const;

  // The per-frame hooks, over components in creation order; those created while these
  // run wait for the next frame.
  void start_and_update();
  void overlay();
  void collect_prefetch(std::vector<platform::PrefetchPicture>& pictures) const;
  void app_pause(bool paused);

 private:
  friend class Object;
  // Shown now: creation hooks of the subtree, each object's before any of its enable hooks.
  void on_hierarchy_enabled(Object& object);
  void on_hierarchy_disabled(Object& object);
  static void wake(Object& object);
  void mark_dead(Object& object);
  void enlist(Component& component);

  Engine& engine_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Component*> components_;  // creation order
  bool has_dead_ = false;
  long next_order_ = 0;
};

template <class T>
T* Scene::find_first() const {
  T* found = nullptr;
  std::function<bool(const Object&)> walk = [&](const Object& o) {
    if (o.dead() || !o.active_self()) return false;
    for (const auto& c : o.components())
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) {
          found = t;
          return true;
        }
    for (const auto& child : o.children())
      if (walk(*child)) return true;
    return false;
  };
  for (const auto& root : roots_)
    if (walk(*root)) break;
  return found;
}

}  // namespace engine
