// The frame loop and the object lifecycle.
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/scene_loader.h"
#include "engine/settings_file.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;

float ease_value(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
  }
  return t;
}
}  // namespace

Engine::Engine(platform::Platform& platform, std::filesystem::path content_dir, std::optional<nlohmann::json> settings)
    : platform_(platform), content_dir_(std::move(content_dir)) {
  previous_current_ = g_current;
  g_current = this;
  if (settings) {
    settings_ = std::move(*settings);
  } else {
    SettingsFile file = read_settings(content_dir_);
    if (!file.error.empty()) log_error(file.error);
    settings_ = std::move(file.json);
  }
  prefs_ = std::make_unique<Prefs>(platform_.data_dir() / "prefs.json",
                                   [this](const std::string& line) { log(platform::LogLevel::Warning, line); });
  last_now_ = platform_.now();
}

Engine::~Engine() {
  prefs_->flush();
  sequences_.clear();  // coroutine frames may refer to components
  roots_.clear();
  if (g_current == this) g_current = previous_current_;
}

Engine* Engine::current() { return g_current; }

bool Placement::contains(float x, float y) const {
  if (!clip.contains(x, y)) return false;
  float dx = x - cx, dy = y - cy;
  if (rotation_deg != 0) {
    float a = -rotation_deg * static_cast<float>(M_PI) / 180.0f;
    float rx = dx * std::cos(a) - dy * std::sin(a);
    float ry = dx * std::sin(a) + dy * std::cos(a);
    dx = rx;
    dy = ry;
  }
  return std::fabs(dx) <= w / 2 && std::fabs(dy) <= h / 2;
}

// ---- the frame ------------------------------------------------------------

void Engine::frame() {
  Engine* saved = g_current;
  g_current = this;
  double now = platform_.now();
  if (frame_count_ > 0) delta_time_ = static_cast<float>(now - last_now_);
  last_now_ = now;
  time_ = now;
  back_key_down_ = false;
  pointer_.dx = pointer_.dy = 0;
  pointer_.released = false;
  in_frame_ = true;

  // 1. Inputs: the console's first, then the platform's.
  auto posted = std::move(posted_);
  posted_.clear();
  for (auto& input : posted) input();
  for (const auto& event : platform_.poll_events()) handle_event(event);

  // 2. Start and Update.
  run_updates();

  // 3. Delayed calls, sequences, tweens.
  run_delayed();
  run_sequences(false);
  run_tweens();

  // 4. Overlay hooks, then the draw list.
  overlay_.clear();
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->active()) c->on_overlay();
  }
  build_draw_list();
  platform_.submit(draw_list_);

  // 5. End of frame.
  run_sequences(true);
  free_dead();
  if (pending_load_) {
    std::string name = *pending_load_;
    pending_load_.reset();
    do_load(name);
  }
  prefs_->flush();
  platform_.end_frame();
  ++frame_count_;
  in_frame_ = false;
  g_current = saved;
}

void Engine::handle_event(const platform::Event& event) {
  switch (event.kind) {
    case platform::EventKind::Tap:
      pointer_ = Pointer{event.held, false, false, event.x, event.y, 0, 0};
      tap(event.x, event.y);
      break;
    case platform::EventKind::PointerMove:
      if (!pointer_.held) break;
      pointer_.dragged = true;
      pointer_.x = event.x;
      pointer_.y = event.y;
      pointer_.dx += event.dx;
      pointer_.dy += event.dy;
      break;
    case platform::EventKind::PointerUp:
      if (!pointer_.held) break;
      pointer_.held = false;
      pointer_.released = true;
      break;
    case platform::EventKind::BackKey: back_key_down_ = true; break;
    case platform::EventKind::EscapeKey: escape(); break;
    case platform::EventKind::Pause: set_pause(true); break;
    case platform::EventKind::Resume: set_pause(false); break;
    case platform::EventKind::Quit:
      prefs_->flush();
      platform_.request_quit();
      break;
  }
}

void Engine::set_pause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Going to the background is the last moment the store is sure to be written.
  if (paused) prefs_->flush();
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (components_[i]->alive() && components_[i]->awoken_) components_[i]->on_app_pause(paused);
}

void Engine::run_updates() {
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
    if (c->started_ && c->active()) c->update();
  }
}

void Engine::run_delayed() {
  // Calls scheduled while these run wait for a later frame.
  std::vector<Delayed> due;
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->due <= time_ + kTimeEpsilon) {
      due.push_back(std::move(*it));
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& d : due) {
    auto token = d.token.lock();
    if (!token || !token->alive) continue;
    std::string error;
    if (!call(*d.owner, d.op, std::nullopt, &error)) log_error("delayed call " + d.owner->type().name + "." + d.op + ": " + error);
  }
}

void Engine::after_resume(Sequence& s) {
  s.since_frame = frame_count_;
  s.since_time = time_;
}

void Engine::run_sequences(bool end_of_frame) {
  size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    auto token = sequences_[i].token.lock();
    if (!token || !token->alive || sequences_[i].task.done()) continue;
    auto& p = sequences_[i].task.promise();
    bool ready = false;
    if (end_of_frame) {
      ready = p.wait == WaitKind::EndOfFrame;
    } else if (p.wait == WaitKind::NextFrame) {
      ready = frame_count_ > sequences_[i].since_frame;
    } else if (p.wait == WaitKind::Seconds) {
      ready = frame_count_ > sequences_[i].since_frame && time_ + kTimeEpsilon >= sequences_[i].since_time + p.seconds;
    }
    if (!ready) continue;
    sequences_[i].task.resume();
    // The vector may have grown while the sequence ran.
    Sequence& s = sequences_[i];
    after_resume(s);
    if (s.task.done() && s.task.promise().error) {
      try {
        std::rethrow_exception(s.task.promise().error);
      } catch (const std::exception& e) {
        log_error("sequence of " + s.owner->type().name + " failed: " + e.what());
      }
    }
  }
  std::erase_if(sequences_, [](const Sequence& s) {
    auto token = s.token.lock();
    return s.task.done() || !token || !token->alive;
  });
}

void Engine::run_tweens() {
  for (auto& tw : tweens_) {
    auto token = tw.token.lock();
    if (!token || !token->alive || tw.start_frame == frame_count_) continue;
    tw.elapsed += delta_time_;
    // A whole number of frames reaches the duration exactly, despite rounding.
    if (tw.elapsed + kTimeEpsilon >= tw.duration) tw.elapsed = tw.duration;
    float t = tw.duration <= 0 ? 1 : static_cast<float>(std::min(1.0, tw.elapsed / tw.duration));
    float e = t >= 1 ? 1 : ease_value(tw.ease, t);
    tw.object->local_position = Vec3{tw.from.x + (tw.to.x - tw.from.x) * e, tw.from.y + (tw.to.y - tw.from.y) * e,
                                     tw.from.z + (tw.to.z - tw.from.z) * e};
  }
  std::erase_if(tweens_, [](const Tween& tw) {
    auto token = tw.token.lock();
    return !token || !token->alive || tw.elapsed >= tw.duration;
  });
}

// ---- objects and components -------------------------------------------------

Object* Engine::create_object(const std::string& name, Object* parent) {
  auto owned = std::make_unique<Object>(this, name);
  Object* raw = owned.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  return raw;
}

void Engine::attach_component(Object& object, std::unique_ptr<Component> component, bool run_hooks) {
  Component* c = component.get();
  c->object_ = &object;
  c->engine_ = this;
  c->type_ = Registry::global().find(typeid(*c));
  if (!c->type_) {
    static TypeInfo unregistered{"(unregistered component)", {}, {}, {}, {}};
    c->type_ = &unregistered;
  }
  object.components_.push_back(std::move(component));
  // Components built for a scene file join the frame loop when the scene is adopted.
  if (!run_hooks) return;
  c->order_ = next_order_++;
  components_.push_back(c);
  if (object.active_in_hierarchy()) {
    c->awoken_ = true;
    c->awake();
    if (c->alive() && object.active_in_hierarchy() && !c->enabled_called_) {
      c->enabled_called_ = true;
      c->on_enable();
    }
  }
}

void Engine::awaken(Object& root) {
  if (root.dead_ || !root.active_in_hierarchy()) return;
  // Every component of the object gets its creation hook before any enable hook of it.
  size_t n = root.components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = root.components_[i].get();
    if (c->alive() && !c->awoken_ && root.active_in_hierarchy()) {
      c->awoken_ = true;
      c->awake();
    }
  }
  for (size_t i = 0; i < n; ++i) {
    Component* c = root.components_[i].get();
    if (c->alive() && c->awoken_ && !c->enabled_called_ && root.active_in_hierarchy()) {
      c->enabled_called_ = true;
      c->on_enable();
    }
  }
  for (size_t i = 0; i < root.children_.size(); ++i) awaken(*root.children_[i]);
}

void Engine::on_hierarchy_enabled(Object& object) { awaken(object); }

void Engine::on_hierarchy_disabled(Object& object) {
  for (const auto& c : object.components_)
    if (c->alive() && c->enabled_called_) {
      c->enabled_called_ = false;
      c->on_disable();
    }
  for (size_t i = 0; i < object.children_.size(); ++i)
    if (object.children_[i]->active_) on_hierarchy_disabled(*object.children_[i]);
}

void Engine::mark_dead(Object& object) {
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

void Engine::destroy(Object* object) {
  if (object) mark_dead(*object);
}

void Engine::destroy(Component* component) {
  if (!component || !component->alive()) return;
  component->token_->alive = false;
  if (component->awoken_) component->on_destroy();
  has_dead_ = true;
}

void Engine::keep_across_loads(Object* object) {
  while (object && object->parent_) object = object->parent_;
  if (object) object->persistent_ = true;
}

void Engine::free_dead() {
  if (!has_dead_) return;
  has_dead_ = false;
  std::erase_if(components_, [](Component* c) { return !c->alive() || c->object_->dead_; });
  std::erase_if(delayed_, [](const Delayed& d) { return d.token.expired() || !d.token.lock()->alive; });
  std::function<void(Object&)> sweep = [&](Object& o) {
    std::erase_if(o.components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
    std::erase_if(o.children_, [](const std::unique_ptr<Object>& c) { return c->dead_; });
    for (auto& child : o.children_) sweep(*child);
  };
  std::erase_if(roots_, [](const std::unique_ptr<Object>& o) { return o->dead_; });
  for (auto& root : roots_) sweep(*root);
}

Object* Engine::find(const std::string& name_or_path) const {
  size_t slash = name_or_path.find('/');
  for (const auto& root : roots_) {
    if (root->dead_) continue;
    if (slash == std::string::npos) {
      if (root->name_ == name_or_path) return root.get();
      if (Object* o = root->find_descendant(name_or_path)) return o;
    } else if (root->name_ == name_or_path.substr(0, slash)) {
      if (Object* o = root->find_path(name_or_path.substr(slash + 1))) return o;
    }
  }
  return nullptr;
}

Component* Engine::find_first(const std::string& type_name) const {
  Component* fallback = nullptr;
  for (Component* c : components_) {
    if (!c->alive() || c->object_->dead_ || c->type().name != type_name) continue;
    if (c->object_->active_in_hierarchy()) return c;
    if (!fallback) fallback = c;
  }
  return fallback;
}

// ---- operations ---------------------------------------------------------------

bool Engine::call(Component& target, const std::string& op, std::optional<float> arg, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!target.alive()) return fail(target.type().name + " is destroyed");
  const Operation* operation = target.type().find_op(op);
  if (!operation) return fail("no operation " + target.type().name + "." + op);
  if (auto why = argument_error(*operation, target.type().name + "." + op, arg); !why.empty()) return fail(why);
  operation->run(target, arg.value_or(0));
  return true;
}

void Engine::music_play(const std::string& clip, float volume) {
  music_ = {true, volume};
  platform_.music_play(clip, volume);
}

void Engine::music_stop() {
  music_.playing = false;
  platform_.music_stop();
}

void Engine::music_set_volume(float volume) {
  music_.volume = volume;
  platform_.music_set_volume(volume);
}

bool Engine::run_binding(const Binding& binding, Object& owner, std::optional<float> value) {
  Object* target = binding.object_path.empty() ? &owner : find(binding.object_path);
  if (!target) {
    log_error("button " + owner.path() + ": no object " + binding.object_path);
    return false;
  }
  Component* c = target->get_component(binding.type);
  if (!c) {
    log_error("button " + owner.path() + ": " + target->path() + " has no " + binding.type);
    return false;
  }
  const Operation* op = c->type().find_op(binding.op);
  std::optional<float> arg;
  if (op && op->arg != ArgKind::None) arg = binding.has_arg ? std::optional<float>(binding.arg) : value;
  std::string error;
  if (!call(*c, binding.op, arg, &error)) {
    log_error("button " + owner.path() + ": " + error);
    return false;
  }
  return true;
}

void Engine::invoke(Component& owner, const std::string& op, float seconds) {
  delayed_.push_back(Delayed{&owner, owner.token_, op, time_ + seconds, next_delayed_seq_++});
}

void Engine::cancel_invokes(Component& owner) {
  std::erase_if(delayed_, [&](const Delayed& d) { return d.owner == &owner; });
}

void Engine::start_sequence(Component& owner, Task task) {
  if (task.done()) return;  // ran to its end inside the call
  // Started between frames, it resumes in the coming frame; during a frame, in the next one.
  long since = in_frame_ ? frame_count_ : frame_count_ - 1;
  sequences_.push_back(Sequence{&owner, owner.token_, std::move(task), since, time_});
}

void Engine::tween_position(Object& object, Vec3 to, float duration, Ease ease) {
  std::erase_if(tweens_, [&](const Tween& tw) { return tw.object == &object; });
  if (duration <= 0) {
    object.local_position = to;
    return;
  }
  // It first moves in the frame after the one it was started in (or in the coming one, between frames).
  long start = in_frame_ ? frame_count_ : frame_count_ - 1;
  tweens_.push_back(Tween{&object, object.token_, object.local_position, to, duration, 0, ease, start});
}

int Engine::run_all_delayed(int limit) {
  int ran = 0;
  while (!delayed_.empty() && ran < limit) {
    auto next = std::min_element(delayed_.begin(), delayed_.end(), [](const Delayed& a, const Delayed& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    Delayed d = std::move(*next);
    delayed_.erase(next);
    auto token = d.token.lock();
    if (!token || !token->alive) continue;
    std::string error;
    if (!call(*d.owner, d.op, std::nullopt, &error)) log_error("delayed call " + d.owner->type().name + "." + d.op + ": " + error);
    ++ran;
  }
  return ran;
}

bool Engine::tweening(const Object& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& tw) { return tw.object == &object; });
}

// ---- scenes -------------------------------------------------------------------

void Engine::load_scene(const std::string& name) { pending_load_ = name; }

std::string Engine::load_scene_now(const std::string& name) {
  SceneLoader loader(*this);
  auto built = loader.build(name);
  if (!built.error.empty()) {
    log_error(built.error);
    return built.error;
  }
  for (auto& root : roots_)
    if (!root->persistent_) mark_dead(*root);
  free_dead();
  size_t first = roots_.size();
  std::function<void(Object&)> enlist = [&](Object& o) {
    for (auto& c : o.components_) {
      c->order_ = next_order_++;
      components_.push_back(c.get());
    }
    for (auto& child : o.children_) enlist(*child);
  };
  for (auto& root : built.roots) {
    enlist(*root);
    roots_.push_back(std::move(root));
  }
  scene_name_ = name;
  if (auto* rec = platform_.recorder_if_any()) rec->add("scenes", name);
  for (size_t i = first; i < roots_.size(); ++i) awaken(*roots_[i]);
  return "";
}

void Engine::do_load(const std::string& name) {
  if (load_scene_now(name).empty() || fallback_scene_.empty() || name == fallback_scene_) return;
  log_error("cannot show scene " + name + "; going to " + fallback_scene_ + " instead");
  load_scene_now(fallback_scene_);
}

std::string Engine::validate_scene(const std::string& name) const {
  SceneLoader loader(const_cast<Engine&>(*this));
  return loader.build(name).error;
}

// ---- input ----------------------------------------------------------------------

void Engine::tap(float x, float y) {
  Object* hit = hit_test(x, y);
  for (Object* o = hit; o; o = o->parent_) {
    if (o->button) {
      if (!o->button->interactable) return;
      // Bindings may change the scene; copy them first.
      auto bindings = o->button->on_click;
      for (const auto& b : bindings) run_binding(b, *o, std::nullopt);
      return;
    }
  }
}

bool Engine::choose(Object& object, int index) {
  if (!object.dropdown || index < 0 || index >= static_cast<int>(object.dropdown->options.size())) return false;
  if (object.dropdown->value == index) return true;
  object.dropdown->value = index;
  auto bindings = object.dropdown->on_value_changed;
  auto listeners = object.dropdown->listeners;
  for (const auto& b : bindings) run_binding(b, object, static_cast<float>(index));
  for (const auto& l : listeners) l(index);
  return true;
}

bool Engine::slide(Object& object, float value) {
  if (!object.slider) return false;
  auto& s = *object.slider;
  value = std::clamp(value, s.min, s.max);
  if (s.value == value) return true;
  s.value = value;
  auto bindings = s.on_value_changed;
  auto listeners = s.listeners;
  for (const auto& b : bindings) run_binding(b, object, value);
  for (const auto& l : listeners) l(value);
  return true;
}

// ---- textures -------------------------------------------------------------------

int Engine::create_texture(int width, int height) {
  platform::RgbImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width * height * 3), 0);
  textures_.push_back(std::move(image));
  return static_cast<int>(textures_.size() - 1);
}

void Engine::upload_texture(int id) { platform_.upload_texture(id, texture(id)); }

void Engine::draw_overlay_texture(int id, platform::Rect screen_rect, platform::Color tint) {
  platform::DrawItem item;
  item.kind = platform::DrawKind::Sprite;
  item.screen_space = true;
  item.texture_id = id;
  item.dst = screen_rect;
  item.tint = tint;
  overlay_.push_back(std::move(item));
}

}  // namespace engine
