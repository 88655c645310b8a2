// The global type registry; the engine's own components register here too.
#include "engine/registry.h"

#include <cmath>

#include "engine/builtin_components.h"

namespace engine {

// Checks and runs component operations by name, and holds the single table of types they are
// looked up in. A call passes three gates in order, a live target, a known operation and a fitting
// argument, and the first that fails supplies the message.
std::string argument_error(const Operation& operation, const std::string& name, std::optional<float> arg) {
  if (operation.arg == ArgKind::None && arg) return name + " takes no argument";
  if (operation.arg != ArgKind::None && !arg) return name + " needs a number";
  if (operation.arg == ArgKind::Int && arg && *arg != std::floor(*arg)) return name + " needs a whole number";
  return "";
}

bool call_operation(Component& target, const std::string& op, std::optional<float> arg, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!target.alive()) return fail(target.type().name + " is destroyed");
  const Operation* operation = target.type().find_op(op);
  if (!operation) return fail("no operation " + target.type().name + "." + op);
  if (auto why = argument_error(*operation, target.type().name + "." + op, arg); !why.empty()) return fail(why);
  // An operation without an argument gets 0 here, and its wrapper ignores it.
  operation->run(target, arg.value_or(0));
  return true;
}

Registry& Registry::global() {
  // Built on first use, so registrations made by static initialisers work in whatever order the
  // source files are initialised.
  static Registry registry;
  return registry;
}

// Passes itself along, because calling global() here would re-enter a static still being built.
Registry::Registry() { register_builtin_components(*this); }

const TypeInfo* Registry::find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second->info();
}

std::vector<std::string> Registry::type_names() const {
  std::vector<std::string> out;
  // Lists the map's keys in sorted order without describing any type, unlike find.
  for (const auto& [name, info] : types_) out.push_back(name);
  return out;
}

}  // namespace engine
