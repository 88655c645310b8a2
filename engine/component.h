// Base of every component: lifecycle hooks, delayed calls, sequences, weak references.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/life_token.h"
#include "platform/draw_list.h"
#include "engine/task.h"

namespace engine {

class Engine;
class Object;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Hooks, called by the frame loop. awake: at creation, before any other start-up
  // call of the object. on_enable / on_disable: when the object becomes shown or
  // hidden. start: before the first update. update: once per frame while shown.
  // on_overlay: each frame, for immediate-mode drawing. on_app_pause: the app goes
  // to the background (true) or comes back (false). on_destroy: when removed.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void on_overlay() {}
  virtual void on_app_pause(bool paused) { (void)paused; }
  virtual void on_destroy() {}
  // Pictures a tap is likely to show next, with the size each is drawn at (the platform
  // decodes them ahead); asked once per frame of shown components.
  virtual void collect_prefetch(std::vector<platform::PrefetchPicture>& pictures) const { (void)pictures; }

  Object& object() const { return *object_; }
  Engine& engine() const { return *engine_; }
  const TypeInfo& type() const { return *type_; }
  bool alive() const { return token_->alive; }
  // Alive, its object shown.
  bool active() const;
  const std::shared_ptr<LifeToken>& token() const { return token_; }

  // Run this component's operation `op` (registered by name) after `seconds`.
  void invoke(const std::string& op, float seconds);
  void cancel_invokes();
  // Start a sequence owned by this component; it runs at once up to its first wait.
  void start_sequence(Task task);
  // Remove this component only / its whole object (both take effect at once).
  void destroy_self();
  void destroy_object();

 private:
  friend class Scene;
  Object* object_ = nullptr;
  Engine* engine_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;
  long order_ = 0;  // creation order
};

// A weak reference to a component: empty once the component is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : target_(target), token_(target ? target->token() : nullptr) {}  // NOLINT
  T* get() const {
    auto t = token_.lock();
    return t && t->alive ? target_ : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<LifeToken> token_;
};

}  // namespace engine
