// The one registry of component types: their fields (filled from scene files) and
// their public operations by name (buttons, delayed calls and the console use it).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json_number.h"
#include "engine/object.h"

namespace engine {

// Finds an object of the scene being loaded by path or name; nullptr when missing.
using Resolver = std::function<Object*(const std::string&)>;
// Returns an empty string on success, else what is wrong with the value.
using FieldSetter = std::function<std::string(Component&, const nlohmann::json&, const Resolver&)>;

enum class ArgKind { None, Float, Int };

struct Operation {
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, float)> run;
};

// Empty when `arg` fits the operation (named `name` in the message), else what is wrong.
// Buttons, delayed calls and the console all check arguments here.
std::string argument_error(const Operation& operation, const std::string& name, std::optional<float> arg);

// Runs the registered operation `op` of a live component; false with the reason in `error`
// when it cannot run (destroyed, no such operation, a wrong argument).
bool call_operation(Component& target, const std::string& op, std::optional<float> arg, std::string* error = nullptr);

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::map<std::string, FieldSetter> fields;
  std::map<std::string, Operation> ops;
  std::vector<std::string> op_order;  // registration order, for listings

  const Operation* find_op(const std::string& op) const {
    auto it = ops.find(op);
    return it == ops.end() ? nullptr : &it->second;
  }
};

namespace detail {

template <class F>
std::string set_value(F& out, const nlohmann::json& v, const Resolver& resolve);

inline std::string expect_msg(const char* what, const nlohmann::json& v) {
  return std::string("expected ") + what + ", found " + v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Numbers of a list, each within a float's range; false when one is not.
inline bool floats(const nlohmann::json& list, float* out) {
  for (size_t i = 0; i < list.size(); ++i) {
    auto f = json_number<float>(list[i]);
    if (!f) return false;
    out[i] = *f;
  }
  return true;
}

template <class F>
std::string set_value(F& out, const nlohmann::json& v, const Resolver& resolve) {
  if constexpr (std::is_same_v<F, bool>) {
    if (v.is_boolean()) out = v.get<bool>();
    else if (v.is_number_integer() && (v == 0 || v == 1)) out = v == 1;
    else return expect_msg("true or false", v);
  } else if constexpr (std::is_integral_v<F>) {
    if (!v.is_number_integer()) return expect_msg("an integer", v);
    auto n = json_number<F>(v);
    if (!n) return expect_msg("an integer in range", v);
    out = *n;
  } else if constexpr (std::is_floating_point_v<F>) {
    if (!v.is_number()) return expect_msg("a number", v);
    auto n = json_number<F>(v);
    if (!n) return expect_msg("a number in range", v);
    out = *n;
  } else if constexpr (std::is_same_v<F, std::string>) {
    if (!v.is_string()) return expect_msg("a string", v);
    out = v.get<std::string>();
  } else if constexpr (std::is_same_v<F, Vec3>) {
    float xyz[3] = {0, 0, 0};
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return expect_msg("[x, y] or [x, y, z]", v);
    if (!floats(v, xyz)) return expect_msg("numbers in range", v);
    out = Vec3{xyz[0], xyz[1], xyz[2]};
  } else if constexpr (std::is_same_v<F, Color>) {
    float rgba[4] = {0, 0, 0, 1};
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return expect_msg("[r, g, b] or [r, g, b, a]", v);
    if (!floats(v, rgba)) return expect_msg("numbers in range", v);
    out = Color{rgba[0], rgba[1], rgba[2], rgba[3]};
  } else if constexpr (std::is_same_v<F, Object*>) {
    if (v.is_null()) { out = nullptr; return ""; }
    if (!v.is_string()) return expect_msg("an object path", v);
    out = resolve(v.get<std::string>());
    if (!out) return "no object \"" + v.get<std::string>() + "\" in the scene";
  } else if constexpr (std::is_pointer_v<F> && std::is_base_of_v<Component, std::remove_pointer_t<F>>) {
    Object* obj = nullptr;
    if (auto err = set_value(obj, v, resolve); !err.empty()) return err;
    out = obj ? obj->template get_component<std::remove_pointer_t<F>>() : nullptr;
    if (obj && !out) return "object \"" + v.get<std::string>() + "\" has no component of the field's type";
  } else if constexpr (requires { typename F::value_type; out.push_back(std::declval<typename F::value_type>()); }) {
    if (!v.is_array()) return expect_msg("a list", v);
    F list;
    for (size_t i = 0; i < v.size(); ++i) {
      typename F::value_type item{};
      if (auto err = set_value(item, v[i], resolve); !err.empty()) return "item " + std::to_string(i) + ": " + err;
      list.push_back(item);
    }
    out = std::move(list);
  } else {
    static_assert(sizeof(F) == 0, "unsupported field type");
  }
  return "";
}

}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field the scene file may set, by its name in the file.
  template <class F>
  TypeBuilder& field(const std::string& name, F T::*member) {
    info_.fields[name] = [member](Component& c, const nlohmann::json& v, const Resolver& r) {
      return detail::set_value(static_cast<T&>(c).*member, v, r);
    };
    return *this;
  }

  // A family of fields held in one array: field_family("Waku", &T::Waku) for a member
  // std::array<Object*, 10> Waku lets the scene file set Waku1 .. Waku10.
  template <class F, std::size_t N>
  TypeBuilder& field_family(const std::string& prefix, std::array<F, N> T::*member) {
    for (std::size_t i = 0; i < N; ++i)
      info_.fields[prefix + std::to_string(i + 1)] = [member, i](Component& c, const nlohmann::json& v, const Resolver& r) {
        return detail::set_value((static_cast<T&>(c).*member)[i], v, r);
      };
    return *this;
  }

  TypeBuilder& op(const std::string& name, void (T::*fn)()) {
    return add(name, ArgKind::None, [fn](Component& c, float) { (static_cast<T&>(c).*fn)(); });
  }
  TypeBuilder& op(const std::string& name, void (T::*fn)(float)) {
    return add(name, ArgKind::Float, [fn](Component& c, float a) { (static_cast<T&>(c).*fn)(a); });
  }
  TypeBuilder& op(const std::string& name, void (T::*fn)(int)) {
    return add(name, ArgKind::Int, [fn](Component& c, float a) { (static_cast<T&>(c).*fn)(static_cast<int>(a)); });
  }
  // Families of operations registered from a loop: op("STAGE001", [](T& t) { t.Show(1); }).
  TypeBuilder& op(const std::string& name, std::function<void(T&)> fn) {
    return add(name, ArgKind::None, [fn = std::move(fn)](Component& c, float) { fn(static_cast<T&>(c)); });
  }

 private:
  TypeBuilder& add(const std::string& name, ArgKind arg, std::function<void(Component&, float)> run) {
    if (!info_.ops.count(name)) info_.op_order.push_back(name);
    info_.ops[name] = Operation{arg, std::move(run)};
    return *this;
  }
  TypeInfo& info_;
};

class Registry {
 public:
  static Registry& global();

  // A type is described (its fields and operations listed) when it is first looked up,
  // not when it registers: registering runs before the program starts, for every type,
  // and a start needs only the few its first scene uses.
  template <class T>
  bool add(const std::string& name) {
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    entry->describe = &describe_type<T>;
    by_type_[std::type_index(typeid(T))] = entry.get();
    types_[name] = std::move(entry);
    return true;
  }

  const TypeInfo* find(const std::string& name) const;
  template <class T>
  const TypeInfo* find() const {
    return find(typeid(T));
  }
  const TypeInfo* find(const std::type_info& type) const {
    auto it = by_type_.find(std::type_index(type));
    return it == by_type_.end() ? nullptr : it->second->info();
  }
  std::vector<std::string> type_names() const;

 private:
  struct Entry {
    std::string name;
    std::unique_ptr<TypeInfo> (*describe)(const std::string& name) = nullptr;
    std::once_flag described;  // lookups may come from several threads (the checker's)
    std::unique_ptr<TypeInfo> made;
    const TypeInfo* info() {
      std::call_once(described, [this] { made = describe(name); });
      return made.get();
    }
  };
  template <class T>
  static std::unique_ptr<TypeInfo> describe_type(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->make = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) {
      TypeBuilder<T> builder(*info);
      T::describe(builder);
    }
    return info;
  }
  Registry();
  std::map<std::string, std::unique_ptr<Entry>> types_;
  std::map<std::type_index, Entry*> by_type_;
};

}  // namespace engine

// Registers a component type under its class name; place once in its .cpp file.
#define ENGINE_COMPONENT(T) \
  static const bool kEngineComponentRegistered_##T = ::engine::Registry::global().add<T>(#T)
