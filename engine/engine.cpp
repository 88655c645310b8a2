// The frame loop, scene loading, input, textures and the music channel.
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/scene_loader.h"
#include "engine/settings_file.h"

namespace engine {

// Runs the app one frame at a time: input reaches the scene, components update, the scheduler runs
// delayed work, and the result is drawn and submitted. Taps, dropdowns and sliders end in
// run_binding, which finds a component and calls its operation by name. A scene change asked for
// through the public load_scene waits in pending_load_ until the frame's end, while load_scene_now
// swaps at once.
Engine::Engine(platform::Platform& platform, std::filesystem::path content_dir, std::optional<nlohmann::json> settings)
    : platform_(platform),
      content_dir_(std::move(content_dir)),
      scheduler_(clock_, [this](const std::string& line) { log_error(line); }),
      scene_(*this) {
  if (settings) {
    settings_ = std::move(*settings);
  } else {
    SettingsFile file = read_settings(content_dir_);
    // A read error is only logged; start-up goes on with whatever JSON came back.
    if (!file.error.empty()) log_error(file.error);
    settings_ = std::move(file.json);
  }
  prefs_ = std::make_unique<Prefs>(platform_.data_dir() / "prefs.json",
                                   [this](const std::string& line) { log(platform::LogLevel::Warning, line); });
  last_now_ = platform_.now();
}

// The body runs before the members are destroyed, and scene_ goes before scheduler_, so without
// the clear the sequences would outlive their components.
Engine::~Engine() {
  prefs_->flush();
  scheduler_.clear();  // coroutine frames may refer to components
}

bool Placement::contains(float x, float y) const {
  if (!clip.contains(x, y)) return false;
  float dx = x - cx, dy = y - cy;
  // Turns the point back about the centre, then compares it with the unrotated half sizes. With w
  // 100, h 20 and 90 degrees, a point 40 below the centre becomes dx 40, dy 0: a hit.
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
  double now = platform_.now();
  // The first frame has no earlier one to measure from, so it leaves delta_time alone.
  if (clock_.frame_count > 0) clock_.delta_time = static_cast<float>(now - last_now_);
  last_now_ = now;
  clock_.time = now;
  // These hold for one frame only, so they are reset before this frame's events fill them; held
  // and dragged carry over.
  back_key_down_ = false;
  pointer_.dx = pointer_.dy = 0;
  pointer_.released = false;
  clock_.in_frame = true;

  // 1. Inputs: the console's first, then the platform's.
  auto posted = std::move(posted_);
  // The inputs run from a separate list, so one that posts another adds it to the next frame
  // instead of changing the vector being walked.
  posted_.clear();
  for (auto& input : posted) input();
  for (const auto& event : platform_.poll_events()) handle_event(event);

  // 2. Start and Update.
  scene_.start_and_update();

  // 3. Delayed calls, sequences, tweens.
  scheduler_.run_frame();

  // 4. Overlay hooks, then the draw list.
  overlay_.clear();
  // The hooks refill overlay_, which build_draw_list then appends after the scene's own items.
  scene_.overlay();
  build_draw_list();
  platform_.submit(draw_list_);

  // 5. End of frame.
  scheduler_.run_end_of_frame();
  free_dead();
  if (pending_load_) {
    std::string name = *pending_load_;
    // Cleared before loading, so a request made while the new scene wakes is kept for the next
    // frame's end.
    pending_load_.reset();
    do_load(name);
  }
  // Comes after the load, so values set while the new scene wakes are flushed in this frame too.
  prefs_->flush();
  platform_.end_frame();
  ++clock_.frame_count;
  clock_.in_frame = false;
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
      // Several moves can arrive in one frame, so they add up: dx 3 and then 5 gives 8.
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
  // Repeated events for the same state stop here, so components hear of each change once.
  if (paused == paused_) return;
  paused_ = paused;
  // Going to the background is the last moment the store is sure to be written.
  if (paused) prefs_->flush();
  scene_.app_pause(paused);
}

void Engine::free_dead() {
  if (scene_.free_dead()) scheduler_.drop_dead();
}

// ---- operations ---------------------------------------------------------------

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
  Object* target = binding.object_path.empty() ? &owner : scene_.find(binding.object_path);
  if (!target) {
    log_error("button " + owner.path() + ": no object " + binding.object_path);
    return false;
  }
  Component* c = target->get_component(binding.type);
  if (!c) {
    log_error("button " + owner.path() + ": " + target->path() + " has no " + binding.type);
    return false;
  }
  // An unknown name gives null here; arg then stays empty and call() decides the outcome.
  const Operation* op = c->type().find_op(binding.op);
  std::optional<float> arg;
  // A value fixed in the binding wins over the control's own: a slider at 0.5 whose binding
  // carries 2 passes 2.
  if (op && op->arg != ArgKind::None) arg = binding.has_arg ? std::optional<float>(binding.arg) : value;
  std::string error;
  if (!call(*c, binding.op, arg, &error)) {
    log_error("button " + owner.path() + ": " + error);
    return false;
  }
  return true;
}

// ---- scenes -------------------------------------------------------------------

void Engine::load_scene(const std::string& name) { pending_load_ = name; }

std::string Engine::load_scene_now(const std::string& name) { return load_scene(name, nullptr); }

std::string Engine::load_scene_now(const std::string& name, const platform::JsonFile& file) { return load_scene(name, &file); }

std::string Engine::load_scene(const std::string& name, const platform::JsonFile* file) {
  // The new scene is built in full before the current one is unloaded, so a failed build changes
  // nothing on screen.
  SceneLoader loader(*this);
  auto built = loader.build(name, file);
  if (!built.error.empty()) {
    log_error(built.error);
    return built.error;
  }
  scene_.unload();
  scheduler_.drop_dead();
  // The name is set before the new objects wake, so that their hooks see the scene they are in.
  scene_name_ = name;
  if (auto* rec = platform_.recorder_if_any()) rec->add("scenes", name);
  scene_.adopt(std::move(built.roots));
  return "";
}

void Engine::do_load(const std::string& name) {
  // An empty string means success. A failed fallback is not tried again.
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
  // The nearest button at or above the hit object takes the tap, so a picture inside a button
  // works; a disabled button swallows it.
  Object* hit = hit_test(x, y);
  for (Object* o = hit; o; o = o->parent()) {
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
  // Choosing the current index succeeds without running anything.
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
  // Clamping precedes the comparison: with max 1 and the value already 1, sliding to 1.5 returns
  // true and notifies nobody.
  value = std::clamp(value, s.min, s.max);
  if (s.value == value) return true;
  s.value = value;
  // Copied, as a callback may change the lists or the scene.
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
  // The id is the index. Growing the vector may move its images, so references from texture() must
  // be fetched again afterwards.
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
  // Lasts for one draw list; items added before the overlay step of a frame are cleared undrawn.
  overlay_.push_back(std::move(item));
}

}  // namespace engine
