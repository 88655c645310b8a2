// Scene files: objects with layout and widgets, components with fields, button bindings.
#include "engine/scene_loader.h"

#include <algorithm>

#include <functional>
#include <string_view>

#include "engine/engine.h"
#include "engine/json_number.h"
#include "platform/json_file.h"
#include "platform/printable.h"

namespace engine {

namespace {

using nlohmann::json;

// Carries the first problem found out of any depth of the build. build_from_json catches it and
// turns it into BuiltScene::error, so callers of the loader see a message and no exception of this
// type.
struct LoadError {
  std::string message;
};

// Being noreturn lets halign and valign end in a call to this without a return value after it.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw LoadError{where + ": " + what}; }

// A value as the messages quote it: JSON, with bytes that are not UTF-8 replaced.
std::string shown(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

// The type is checked before the conversion, so a wrong type and a value too large for a float get
// different messages.
float number(const json& v, const std::string& where, const std::string& key) {
  if (!v.is_number()) fail(where, "\"" + key + "\": expected a number, found " + shown(v));
  auto f = json_number<float>(v);
  if (!f) fail(where, "\"" + key + "\": " + shown(v) + " is beyond the range of a number here");
  return *f;
}

// Callers index the result without looking at its size, so min must cover each element they read
// unconditionally.
std::vector<float> numbers(const json& v, size_t min, size_t max, const std::string& where, const std::string& key) {
  if (!v.is_array() || v.size() < min || v.size() > max)
    fail(where, "\"" + key + "\": expected " + std::to_string(min) + " to " + std::to_string(max) + " numbers, found " + shown(v));
  std::vector<float> out;
  for (const auto& e : v) out.push_back(number(e, where, key));
  return out;
}

std::string text(const json& v, const std::string& where, const std::string& key) {
  if (!v.is_string()) fail(where, "\"" + key + "\": expected a string, found " + shown(v));
  return v.get<std::string>();
}

bool flag(const json& v, const std::string& where, const std::string& key) {
  if (!v.is_boolean()) fail(where, "\"" + key + "\": expected true or false, found " + shown(v));
  return v.get<bool>();
}

Color color(const json& v, const std::string& where, const std::string& key) {
  auto c = numbers(v, 3, 4, where, key);
  // Three numbers mean an opaque colour: [1, 0.5, 0] gives alpha 1.
  return Color{c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0f};
}

// Refusing unknown keys makes a misspelt one an error instead of a silently missing setting. It
// also proves that the value is an object, which the contains and [] calls after it rely on.
void check_keys(const json& obj, std::initializer_list<std::string_view> allowed, const std::string& where) {
  if (!obj.is_object()) fail(where, "expected an object, found " + shown(obj));
  // Looked through in place, names of known lengths: a scene has thousands of objects, and
  // a set of the allowed names made for each of them cost more than the rest of its checks.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& key = it.key();
    if (std::none_of(allowed.begin(), allowed.end(), [&](std::string_view name) { return key == name; }))
      fail(where, "unknown key \"" + key + "\"");
  }
}

// A list of bindings to be checked once all objects and components exist. The list lives inside
// the heap-allocated owner, so the pointer holds while the owner's unique_ptr is moved, but the
// widget must not be assigned anew after this is recorded.
struct PendingBindings {
  Object* owner;
  std::vector<Binding>* list;
  std::string where;
};

std::vector<Binding> bindings(const json& v, const std::string& where, const std::string& key) {
  if (!v.is_array()) fail(where, "\"" + key + "\": expected a list of bindings");
  std::vector<Binding> out;
  for (const auto& b : v) {
    check_keys(b, {"object", "op", "arg"}, where + ": " + key);
    Binding binding;
    // Without "object" the path stays empty, which check_bindings takes to mean the object that
    // holds the binding.
    if (b.contains("object")) binding.object_path = text(b["object"], where, key + ".object");
    if (!b.contains("op")) fail(where, "\"" + key + "\": a binding without \"op\"");
    std::string op = text(b["op"], where, key + ".op");
    // The first dot splits the text: "Door.Open" has it at 4 and gives type "Door" and op "Open".
    // ".Open" fails for a dot at 0, and "Door." because 4 + 1 equals its length.
    size_t dot = op.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == op.size())
      fail(where, "\"" + key + "\": operation \"" + op + "\" is not Type.Operation");
    binding.type = op.substr(0, dot);
    binding.op = op.substr(dot + 1);
    if (b.contains("arg")) {
      // Kept apart from the value, so that an explicit argument of 0 differs from none.
      binding.has_arg = true;
      binding.arg = number(b["arg"], where, key + ".arg");
    }
    out.push_back(binding);
  }
  return out;
}

HAlign halign(const std::string& s, const std::string& where) {
  if (s == "left") return HAlign::Left;
  if (s == "center") return HAlign::Center;
  if (s == "right") return HAlign::Right;
  fail(where, "\"align\": expected left, center or right, found \"" + s + "\"");
}

VAlign valign(const std::string& s, const std::string& where) {
  if (s == "top") return VAlign::Top;
  if (s == "middle") return VAlign::Middle;
  if (s == "bottom") return VAlign::Bottom;
  fail(where, "\"valign\": expected top, middle or bottom, found \"" + s + "\"");
}

}  // namespace

// Builds one file; everything here is reached by SceneLoader::build_from_json only.
struct SceneBuilder {
 public:
  SceneBuilder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

  // Builds an object and, by recursion, its children, with layout and widgets only. Components and
  // binding checks are noted for later passes, since both may refer to objects that come further
  // on in the file.
  std::unique_ptr<Object> object(const json& o, Object* parent) {
    std::string where = file_ + ": object ";
    if (!o.is_object() || !o.contains("name") || !o["name"].is_string())
      fail(where + (parent ? parent->path() + "/?" : "?"), "every object needs a \"name\" string");
    std::string name = o["name"].get<std::string>();
    // Paths are split at '/', so a name holding one could never be found again, and an empty name
    // would leave a gap in a path.
    if (name.empty() || name.find('/') != std::string::npos) fail(where + name, "a name may not be empty or hold '/'");
    auto obj = std::make_unique<Object>(&engine_, name);
    // The parent is set before path() is asked, so messages name the object by its full path from
    // the root.
    obj->parent_ = parent;
    where += obj->path();
    check_keys(o, {"name", "active", "pos", "rotation", "size", "anchor", "stretch", "clip", "image", "label", "button",
                   "escape", "slider", "dropdown", "components", "children"},
               where);
    // The member is set directly and no hook runs; adopt later wakes whatever turns out to be
    // shown.
    if (o.contains("active")) obj->active_ = flag(o["active"], where, "active");
    if (o.contains("pos")) {
      auto p = numbers(o["pos"], 2, 3, where, "pos");
      // Depth is optional: [10, 20] becomes (10, 20, 0).
      obj->local_position = Vec3{p[0], p[1], p.size() > 2 ? p[2] : 0};
    }
    if (o.contains("rotation")) obj->rotation = number(o["rotation"], where, "rotation");
    if (o.contains("size")) {
      auto s = numbers(o["size"], 2, 2, where, "size");
      obj->width = s[0];
      obj->height = s[1];
    }
    if (o.contains("anchor")) {
      auto a = numbers(o["anchor"], 2, 2, where, "anchor");
      obj->anchor_x = a[0];
      obj->anchor_y = a[1];
    }
    if (o.contains("stretch")) obj->stretch = flag(o["stretch"], where, "stretch");
    if (o.contains("clip")) obj->clips_children = flag(o["clip"], where, "clip");
    if (o.contains("image")) image(*obj, o["image"], where);
    if (o.contains("label")) label(*obj, o["label"], where);
    if (o.contains("button")) {
      const json& b = o["button"];
      // The button exists from here on even if its description is an empty object; the keys below
      // only replace defaults.
      obj->button = Button{};
      // A bare list is the short form for a button with nothing but click bindings.
      if (b.is_array()) {
        obj->button->on_click = bindings(b, where, "button");
      } else {
        check_keys(b, {"on_click", "interactable"}, where + ": button");
        if (b.contains("on_click")) obj->button->on_click = bindings(b["on_click"], where, "on_click");
        if (b.contains("interactable")) obj->button->interactable = flag(b["interactable"], where, "interactable");
      }
      // Recorded only after the list is filled, and for buttons without bindings too, where the
      // check simply finds nothing to do.
      bindings_.push_back({obj.get(), &obj->button->on_click, where});
    }
    if (o.contains("escape")) {
      obj->on_escape = bindings(o["escape"], where, "escape");
      bindings_.push_back({obj.get(), &obj->on_escape, where});
    }
    if (o.contains("slider")) {
      const json& s = o["slider"];
      check_keys(s, {"value", "min", "max", "on_value_changed"}, where + ": slider");
      obj->slider = Slider{};
      if (s.contains("min")) obj->slider->min = number(s["min"], where, "min");
      if (s.contains("max")) obj->slider->max = number(s["max"], where, "max");
      if (s.contains("value")) obj->slider->value = number(s["value"], where, "value");
      if (s.contains("on_value_changed")) obj->slider->on_value_changed = bindings(s["on_value_changed"], where, "on_value_changed");
      bindings_.push_back({obj.get(), &obj->slider->on_value_changed, where});
    }
    if (o.contains("dropdown")) {
      const json& d = o["dropdown"];
      check_keys(d, {"options", "value", "on_value_changed"}, where + ": dropdown");
      obj->dropdown = Dropdown{};
      if (d.contains("options")) {
        if (!d["options"].is_array()) fail(where, "\"options\": expected a list");
        for (const auto& opt : d["options"]) {
          check_keys(opt, {"text", "picture"}, where + ": options");
          DropdownOption option;
          if (opt.contains("text")) option.text = text(opt["text"], where, "text");
          if (opt.contains("picture")) option.picture = text(opt["picture"], where, "picture");
          obj->dropdown->options.push_back(option);
        }
      }
      if (d.contains("value")) {
        // The value must convert to an int, but it is not compared with the number of options
        // here.
        auto value = json_number<int>(d["value"]);
        if (!value) fail(where, "\"value\": expected a whole number of an entry, found " + shown(d["value"]));
        obj->dropdown->value = *value;
      }
      if (d.contains("on_value_changed")) obj->dropdown->on_value_changed = bindings(d["on_value_changed"], where, "on_value_changed");
      bindings_.push_back({obj.get(), &obj->dropdown->on_value_changed, where});
    }
    if (o.contains("components")) {
      if (!o["components"].is_array()) fail(where, "\"components\": expected a list");
      // Holds a pointer into the parsed document, so the document must outlive the builder. The
      // same goes for field_specs_.
      component_specs_.push_back({obj.get(), &o["components"], where});
    }
    if (o.contains("children")) {
      if (!o["children"].is_array()) fail(where, "\"children\": expected a list");
      // The child keeps a raw pointer to this object, which stays right when the unique_ptr moves
      // to its final owner because the object itself does not move.
      for (const auto& c : o["children"]) obj->children_.push_back(object(c, obj.get()));
    }
    return obj;
  }

  void image(Object& obj, const json& v, const std::string& where) {
    check_keys(v, {"picture", "enabled", "fill", "fill_method", "fill_from_end", "tint", "raycast"}, where + ": image");
    // Starts from the defaults of Image and is stored only when complete, so absent keys keep
    // their defaults.
    Image img;
    if (v.contains("picture")) img.picture = text(v["picture"], where, "picture");
    if (v.contains("enabled")) img.enabled = flag(v["enabled"], where, "enabled");
    if (v.contains("fill")) img.fill_amount = number(v["fill"], where, "fill");
    if (v.contains("fill_method")) {
      std::string m = text(v["fill_method"], where, "fill_method");
      if (m == "horizontal") img.fill_method = FillMethod::Horizontal;
      else if (m == "vertical") img.fill_method = FillMethod::Vertical;
      else fail(where, "\"fill_method\": expected horizontal or vertical, found \"" + m + "\"");
    }
    if (v.contains("fill_from_end")) img.fill_from_end = flag(v["fill_from_end"], where, "fill_from_end");
    if (v.contains("tint")) img.tint = color(v["tint"], where, "tint");
    if (v.contains("raycast")) img.raycast_target = flag(v["raycast"], where, "raycast");
    obj.image = img;
  }

  void label(Object& obj, const json& v, const std::string& where) {
    check_keys(v, {"text", "size", "color", "align", "valign", "raycast"}, where + ": label");
    Label l;
    if (v.contains("text")) l.text = text(v["text"], where, "text");
    // Here "size" is a single number, the font size, while the object's own "size" is a pair for
    // width and height.
    if (v.contains("size")) l.font_size = number(v["size"], where, "size");
    if (v.contains("color")) l.color = color(v["color"], where, "color");
    if (v.contains("align")) l.halign = halign(text(v["align"], where, "align"), where);
    if (v.contains("valign")) l.valign = valign(text(v["valign"], where, "valign"), where);
    if (v.contains("raycast")) l.raycast_target = flag(v["raycast"], where, "raycast");
    obj.label = l;
  }

  // Follows the same rules as Scene::find, but over the roots of this file, which are not in the
  // scene yet. A reference therefore cannot reach objects kept from an earlier scene. It gives
  // full answers only after the object pass, as a root joins roots_ when its whole tree is built.
  Object* resolve(const std::string& ref) const {
    size_t slash = ref.find('/');
    for (const auto& root : roots_) {
      if (slash == std::string::npos) {
        if (root->name() == ref) return root.get();
        if (Object* o = root->find_descendant(ref)) return o;
      } else if (root->name() == ref.substr(0, slash)) {
        if (Object* o = root->find_path(ref.substr(slash + 1))) return o;
      }
    }
    return nullptr;
  }

  void components(Object& obj, const json& list, const std::string& where) {
    // All components exist before fields are set, so a field may name a component of this object.
    std::vector<std::pair<Component*, const json*>> made;
    for (const auto& entry : list) {
      check_keys(entry, {"type", "fields"}, where + ": component");
      if (!entry.contains("type") || !entry["type"].is_string()) fail(where, "a component needs a \"type\" string");
      std::string type = entry["type"].get<std::string>();
      const TypeInfo* info = Registry::global().find(type);
      if (!info) fail(where, "unknown component \"" + type + "\"");
      auto comp = info->make();
      Component* raw = comp.get();
      // Passing false attaches without hooks or a place in the frame loop. The component must not
      // act before its fields are set and the whole scene is adopted.
      engine_.scene().attach_component(obj, std::move(comp), false);
      made.push_back({raw, &entry});
    }
    // Fields are set once every object of the file has its components.
    field_specs_.insert(field_specs_.end(), made.begin(), made.end());
  }

  // Runs after the component pass over the whole file, so a field may refer to a component on any
  // object, whatever their order in the file.
  void set_fields() {
    Resolver resolver = [this](const std::string& ref) { return resolve(ref); };
    for (auto& [comp, entry] : field_specs_) {
      if (!entry->contains("fields")) continue;
      const json& fields = (*entry)["fields"];
      std::string where = file_ + ": object " + comp->object().path() + ": " + comp->type().name;
      if (!fields.is_object()) fail(where, "\"fields\": expected an object");
      // This json type keeps its keys sorted, so fields are set in alphabetical order and not in
      // the order written. A setter must not count on another field being set first by its place
      // in the file.
      for (auto it = fields.begin(); it != fields.end(); ++it) {
        auto setter = comp->type().fields.find(it.key());
        if (setter == comp->type().fields.end()) fail(where, "unknown field \"" + it.key() + "\"");
        // The setter converts and stores the value itself and reports back with text; an empty
        // string means success.
        std::string err = setter->second(*comp, it.value(), resolver);
        if (!err.empty()) fail(where, "field " + it.key() + ": " + err);
      }
    }
  }

  // Proves at load time that each binding names a registered type, an operation of it, and an
  // object that carries such a component. A mistake then stops the load instead of surfacing at
  // the first click.
  void check_bindings(const PendingBindings& pending) {
    for (const auto& b : *pending.list) {
      const TypeInfo* info = Registry::global().find(b.type);
      if (!info) fail(pending.where, "unknown component \"" + b.type + "\" in binding " + b.type + "." + b.op);
      const Operation* op = info->find_op(b.op);
      if (!op) fail(pending.where, "unknown operation " + b.type + "." + b.op);
      // Only a surplus argument is refused; an operation that takes one is accepted here without
      // it.
      if (op->arg == ArgKind::None && b.has_arg) fail(pending.where, b.type + "." + b.op + " takes no argument");
      Object* target = b.object_path.empty() ? pending.owner : resolve(b.object_path);
      if (!target) fail(pending.where, "binding " + b.type + "." + b.op + ": no object \"" + b.object_path + "\" in the scene");
      bool has = false;
      for (const auto& c : target->components())
        if (c->type().name == b.type) has = true;
      if (!has) fail(pending.where, "binding " + b.type + "." + b.op + ": object " + target->path() + " has no " + b.type);
    }
  }

  Engine& engine_;
  std::string file_;
  // Owns the trees while they are built. If a check throws, they are freed with the builder, and
  // no hook has run on them.
  std::vector<std::unique_ptr<Object>> roots_;
  // Filled in file order with parents before their children; that order decides in which order
  // components are made.
  std::vector<std::tuple<Object*, const json*, std::string>> component_specs_;
  std::vector<std::pair<Component*, const json*>> field_specs_;
  std::vector<PendingBindings> bindings_;

};

bool SceneLoader::valid_name(const std::string& name) {
  // A name of 64 characters passes, one of 65 does not.
  if (name.empty() || name.size() > 64) return false;
  // With only letters, digits, '_' and '-' allowed, a name cannot hold a slash or a dot and so
  // cannot point outside the scenes folder. The cast is needed because isalnum is undefined for
  // negative values.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

BuiltScene SceneLoader::build(const std::string& scene_name, const platform::JsonFile* read) {
  std::string label = "scenes/" + scene_name + ".json";
  // Checked before the name becomes part of a path, and also when the file was read ahead.
  if (!valid_name(scene_name)) return {{}, "scene name \"" + scene_name + "\" is not a plain name"};
  // Declared out here so that it outlives the reference below. A file read ahead is used as it is,
  // without comparing it to the name, so the caller must pass the one that belongs to this scene.
  platform::JsonFile here;
  if (!read) here = platform::read_json_file(engine_.content_dir() / "scenes" / (scene_name + ".json"));
  const platform::JsonFile& file = read ? *read : here;
  if (file.status == platform::JsonFile::Missing) return {{}, label + ": no such scene file"};
  if (file.status != platform::JsonFile::Ok) return {{}, label + ": " + file.error};
  return build_from_json(label, file.doc);
}

std::future<platform::JsonFile> read_scene_file_ahead(const std::filesystem::path& content_dir, const std::string& scene_name) {
  // The path and the verdict on the name are captured by value, since the task may run after the
  // caller's arguments are gone.
  auto read = [file = content_dir / "scenes" / (scene_name + ".json"), plain = SceneLoader::valid_name(scene_name)] {
    // A name that is not plain is refused by the build, which never looks at this.
    return plain ? platform::read_json_file(file) : platform::JsonFile{platform::JsonFile::Missing, {}, ""};
  };
#ifdef __EMSCRIPTEN__
  // A deferred task runs inside get() or wait() on the calling thread, so reading costs its time
  // there.
  return std::async(std::launch::deferred, read);  // no threads in the page: read when asked for
#else
  // The future of an async task waits for it when destroyed, so dropping the result unused can
  // still block until the file is read.
  return std::async(std::launch::async, read);
#endif
}

BuiltScene SceneLoader::build_from_json(const std::string& file_label, const json& doc) {
  BuiltScene out;
  try {
    SceneBuilder builder(engine_, file_label);
    check_keys(doc, {"objects"}, file_label);
    if (!doc.contains("objects") || !doc["objects"].is_array()) fail(file_label, "expected \"objects\": [...]");
    // The order of the passes matters: all objects, then all components, then fields, which may
    // name either, then bindings, which need the components in place.
    for (const auto& o : doc["objects"]) builder.roots_.push_back(builder.object(o, nullptr));
    for (auto& [obj, entry, where] : builder.component_specs_) builder.components(*obj, *entry, where);
    builder.set_fields();
    for (auto& pending : builder.bindings_) builder.check_bindings(pending);
    // The roots are handed over only after every pass has succeeded, so a result holds either a
    // complete scene or an error.
    out.roots = std::move(builder.roots_);
  } catch (const LoadError& e) {
    // The message may quote text from the scene file, so it goes through printable before anyone
    // shows it.
    out.error = platform::printable(e.message);
    out.roots.clear();
  } catch (const std::exception& e) {
    // A value of a type no check above expected; still one line, never an abort.
    out.error = platform::printable(file_label + ": " + e.what());
    out.roots.clear();
  }
  return out;
}

}  // namespace engine
