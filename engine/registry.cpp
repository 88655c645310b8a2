// The global type registry; the engine's own components register here too.
#include "engine/registry.h"

#include "engine/builtin_components.h"

namespace engine {

Registry& Registry::global() {
  static Registry registry;
  return registry;
}

Registry::Registry() { register_builtin_components(*this); }

const TypeInfo* Registry::find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Registry::type_names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : types_) out.push_back(name);
  return out;
}

}  // namespace engine
