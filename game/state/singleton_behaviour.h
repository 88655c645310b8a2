// Base of the process-wide managers: one instance per type, found at the moment of use.
#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

template <class T>
class SingletonBehaviour : public engine::Component {
 public:
  // The one instance of T: the cached one while it lives, else the first live T on a
  // shown object of the loaded scenes. Logs "<Type>is nothing" when there is none.
  static T* Instance() {
    if (T* cached = instance_.get()) return cached;
    engine::Engine* e = engine::Engine::current();
    T* found = e ? e->scene().find_first<T>() : nullptr;
    instance_ = engine::Ref<T>(found);
    if (!found && e) e->log_error(type_name() + "is nothing");
    return found;
  }

 protected:
  static std::string type_name() {
    const engine::TypeInfo* info = engine::Registry::global().find<T>();
    return info ? info->name : std::string("?");
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace game
