// Base of the process-wide managers: one instance per type, found at the moment of use.
#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

template <class T>
class SingletonBehaviour : public engine::Component {
 public:
  // The one instance of T among the engine's scenes: the cached one while it lives there,
  // else the first live T on a shown object. Logs "<Type>is nothing" when there is none.
  // The caller names the engine it works in (a component, its own), so that two engines
  // alive at once never hand each other their managers.
  static T* Instance(engine::Engine& engine) {
    if (T* cached = instance_.get(); cached && &cached->engine() == &engine) return cached;
    T* found = engine.scene().find_first<T>();
    instance_ = found;
    if (!found) engine.log_error(type_name() + "is nothing");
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
