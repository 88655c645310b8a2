// A named UI object of a scene: transform, rectangle, optional widgets, components.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/life_token.h"
#include "engine/widgets.h"

namespace engine {

class Component;
class Engine;

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

class Object {
 public:
  Object(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& name() const { return name_; }
  std::string path() const;  // "Canvas/Room/Waku1"
  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Engine& engine() const { return *engine_; }

  // Active flag of this object alone, and whether it is shown (it and all parents active).
  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  // Turning an object on or off runs the enable or disable hooks of everything below it at once.
  void set_active(bool active);

  // Transform: local position relative to the anchor point in the parent's rectangle
  // (x right, y up, as in the reference canvas), rotation about the screen axis in
  // degrees (counter-clockwise), and the rectangle's size in canvas units.
  Vec3 local_position;
  float rotation = 0;
  float width = 0, height = 0;
  float anchor_x = 0.5f, anchor_y = 0.5f;  // 0..1 in the parent, (0, 0) bottom left
  bool stretch = false;                      // size follows the parent's rectangle
  bool clips_children = false;               // a mask: children are cut to this rectangle

  // Optional widgets.
  std::optional<Image> image;
  std::optional<Label> label;
  std::optional<Button> button;
  std::optional<Slider> slider;
  std::optional<Dropdown> dropdown;
  // What the Escape key runs while this object is shown on the canvas (a window's close).
  std::vector<Binding> on_escape;

  // Whether a tap that lands here stops here (an image or label with raycast target on).
  bool blocks_taps() const;

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* get_component() const;
  Component* get_component(const std::string& type_name) const;
  template <class T>
  T* add_component();  // defined in engine.h: runs its creation hooks at once

  // Moves this object first among its parent's children: drawn behind its siblings, hit after them.
  void set_as_first_sibling();

  Object* find_child(const std::string& name) const;  // direct child
  Object* find_descendant(const std::string& name) const;  // depth first, self excluded
  Object* find_path(const std::string& path) const;  // "A/B/C" below this object

  bool dead() const { return dead_; }
  bool persistent() const { return persistent_; }
  const std::shared_ptr<LifeToken>& token() const { return token_; }

 private:
  friend class Scene;
  friend class SceneLoader;
  friend struct SceneBuilder;
  void set_hierarchy_active(bool was, bool now);

  Engine* engine_;
  std::string name_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool dead_ = false;
  bool persistent_ = false;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

}  // namespace engine

#include "engine/component.h"

namespace engine {

template <class T>
T* Object::get_component() const {
  for (const auto& c : components_) {
    if (c->alive())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

}  // namespace engine
