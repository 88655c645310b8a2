// The engine: loaded scenes, the frame loop, delayed calls, sequences, tweens, input.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/registry.h"
#include "platform/platform.h"

namespace engine {

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

enum class Ease { Linear, OutQuad, InOutQuad };

// Where an object sits on the canvas this frame (y down, centre and size, rotation clockwise).
struct Placement {
  float cx = 0, cy = 0, w = 0, h = 0;
  float rotation_deg = 0;  // clockwise on screen
  platform::Rect clip{0, 0, kCanvasWidth, kCanvasHeight};
  platform::Rect bounds() const { return {cx - w / 2, cy - h / 2, w, h}; }
  bool contains(float x, float y) const;
};

class Engine {
 public:
  // `content_dir` holds scenes/ and settings.json, read here unless `settings` hands over
  // what the caller read of it already.
  Engine(platform::Platform& platform, std::filesystem::path content_dir,
         std::optional<nlohmann::json> settings = std::nullopt);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running game (the one constructed last and still alive).
  static Engine* current();

  platform::Platform& platform() { return platform_; }
  Prefs& prefs() { return *prefs_; }
  const nlohmann::json& settings() const { return settings_; }
  const std::filesystem::path& content_dir() const { return content_dir_; }
  void log(platform::LogLevel level, const std::string& line) { platform_.log(level, line); }
  void log_error(const std::string& line) { log(platform::LogLevel::Error, line); }

  // Time: seconds since start at this frame, the last frame's duration, frames run.
  double time() const { return time_; }
  float delta_time() const { return delta_time_; }
  long frame_count() const { return frame_count_; }

  // One whole frame, in the order of the frame loop.
  void frame();

  // Scenes. `load_scene` replaces the current scene at the end of this frame;
  // `load_scene_now` does it at once (used to start the app). A scene that cannot
  // be loaded leaves the current one in place; the error is logged and returned.
  void load_scene(const std::string& name);
  std::string load_scene_now(const std::string& name);
  // Where a `load_scene` that fails goes instead (the game's title screen), so that a
  // broken scene file mid-game leaves the player somewhere that works. The error and
  // the way out are logged; nothing is loaded when the fallback itself is what failed.
  void set_fallback_scene(std::string name) { fallback_scene_ = std::move(name); }
  // Builds the scene without running it; empty when it is sound, else the error.
  std::string validate_scene(const std::string& name) const;
  const std::string& scene_name() const { return scene_name_; }
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

  // Objects and components.
  Object* create_object(const std::string& name, Object* parent = nullptr);
  void destroy(Object* object);
  void destroy(Component* component);
  // The object's root survives scene loads from now on.
  void keep_across_loads(Object* object);
  // By slash path from a root ("Canvas/Room/Waku1") or, without a slash, the first
  // object of that name, depth first over the loaded scenes. Live objects only.
  Object* find(const std::string& name_or_path) const;
  // First live component of type T on an object shown in the hierarchy.
  template <class T>
  T* find_first() const;
  // First live component of the registered type, preferring ones on shown objects.
  Component* find_first(const std::string& type_name) const;
  void attach_component(Object& object, std::unique_ptr<Component> component, bool run_hooks = true);

  // Operations by name, as buttons run them; false with a reason when they cannot run.
  bool call(Component& target, const std::string& op, std::optional<float> arg, std::string* error = nullptr);
  bool run_binding(const Binding& binding, Object& owner, std::optional<float> value);

  // Delayed calls, sequences and tweens (see Component for the owner's side).
  void invoke(Component& owner, const std::string& op, float seconds);
  void cancel_invokes(Component& owner);
  void start_sequence(Component& owner, Task task);
  // Moves the object's local position to `to` over `duration` seconds, starting next
  // frame (0 sets it at once). A new tween of the same object replaces the old one.
  void tween_position(Object& object, Vec3 to, float duration, Ease ease = Ease::OutQuad);
  bool tweening(const Object& object) const;
  // Runs every pending delayed call at once, earliest due first, including calls that
  // these schedule (at most `limit` in all); returns how many ran. For tools that walk
  // the game's rules without its clock; the frame loop never calls it.
  int run_all_delayed(int limit = 10000);

  // Input as a player gives it; applied at once (the console posts it to the frame start).
  void tap(float canvas_x, float canvas_y);
  bool choose(Object& dropdown_object, int index);
  bool slide(Object& slider_object, float value);
  // Runs `input` at the start of the next frame, before platform events.
  void post(std::function<void()> input) { posted_.push_back(std::move(input)); }
  bool back_key_down() const { return back_key_down_; }
  // The pointer of the last tap, for lists that scroll by dragging: whether it is still
  // down, whether it has moved since it went down, and this frame's move and release.
  struct Pointer {
    bool held = false, dragged = false, released = false;
    float x = 0, y = 0, dx = 0, dy = 0;
  };
  const Pointer& pointer() const { return pointer_; }
  // The Escape key: runs the escape bindings of the topmost shown object on the canvas
  // that has some (an open window's close), and does nothing when none is open.
  void escape();
  bool paused() const { return paused_; }

  // Layout and hit testing in canvas units.
  std::optional<Placement> placement(const Object& object) const;
  Object* hit_test(float canvas_x, float canvas_y) const;
  // A canvas point where a tap reaches this object (its centre if that works, else the
  // first of a grid of points over its visible part); nullopt when none does.
  std::optional<std::pair<float, float>> tap_point(const Object& object) const;
  // Shown, interactable buttons that a tap can reach somewhere, in drawing order.
  std::vector<Object*> tappable_objects() const;

  // Textures made by code, and immediate-mode drawing in screen pixels (overlay hooks).
  int create_texture(int width, int height);
  platform::RgbImage& texture(int id) { return textures_.at(static_cast<size_t>(id)); }
  void upload_texture(int id);
  void draw_overlay_texture(int id, platform::Rect screen_rect, platform::Color tint);

  const platform::DrawList& last_draw_list() const { return draw_list_; }

  // The music channel. Sound sources play music through these, so the channel's state
  // (as the game last set it) can be read without asking the platform.
  struct Music {
    bool playing = false;
    float volume = 1.0f;
  };
  const Music& music() const { return music_; }
  void music_play(const std::string& clip, float volume);
  void music_stop();
  void music_set_volume(float volume);

 private:
  struct Delayed {
    Component* owner;
    std::weak_ptr<LifeToken> token;
    std::string op;
    double due;
    long seq;
  };
  struct Sequence {
    Component* owner;
    std::weak_ptr<LifeToken> token;
    Task task;
    long since_frame;
    double since_time;
  };
  struct Tween {
    Object* object;
    std::weak_ptr<LifeToken> token;
    Vec3 from, to;
    double duration, elapsed;
    Ease ease;
    long start_frame;
  };

  void handle_event(const platform::Event& event);
  void run_updates();
  void run_delayed();
  void run_sequences(bool end_of_frame);
  void run_tweens();
  void build_draw_list();
  void free_dead();
  void do_load(const std::string& name);
  void mark_dead(Object& object);
  void awaken(Object& root);  // creation and enable hooks of a new subtree
  void set_pause(bool paused);
  void after_resume(Sequence& s);

  friend class Object;
  void on_hierarchy_enabled(Object& object);
  void on_hierarchy_disabled(Object& object);

  platform::Platform& platform_;
  std::filesystem::path content_dir_;
  nlohmann::json settings_;
  std::unique_ptr<Prefs> prefs_;
  Engine* previous_current_ = nullptr;

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Component*> components_;  // creation order
  std::string scene_name_;
  Music music_;
  std::optional<std::string> pending_load_;
  std::string fallback_scene_;
  bool has_dead_ = false;
  long next_order_ = 0;

  std::vector<Delayed> delayed_;
  long next_delayed_seq_ = 0;
  std::vector<Sequence> sequences_;
  std::vector<Tween> tweens_;
  std::vector<std::function<void()>> posted_;

  std::vector<platform::RgbImage> textures_;
  std::vector<platform::DrawItem> overlay_;
  platform::DrawList draw_list_;

  double time_ = 0;
  double last_now_ = 0;
  float delta_time_ = 1.0f / 60.0f;
  long frame_count_ = 0;
  bool back_key_down_ = false;
  Pointer pointer_;
  bool paused_ = false;
  bool in_frame_ = false;  // between frames, frame_count_ is already the next frame's number
};

template <class T>
T* Engine::find_first() const {
  T* found = nullptr;
  std::function<bool(const Object&)> walk = [&](const Object& o) {
    if (o.dead() || !o.active_self()) return false;
    for (const auto& c : o.components())
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) {
          found = t;
          return true;
        }
    for (const auto& child : o.children())
      if (walk(*child)) return true;
    return false;
  };
  for (const auto& root : roots_)
    if (walk(*root)) break;
  return found;
}

template <class T>
T* Object::add_component() {
  auto owned = std::make_unique<T>();
  T* raw = owned.get();
  engine_->attach_component(*this, std::move(owned));
  return raw;
}

}  // namespace engine
