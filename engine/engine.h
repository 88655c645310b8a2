// The engine: the frame loop over the scene and the scheduler, input, layout, drawing.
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
#include "platform/json_file.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "platform/platform.h"

namespace engine {

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

// Where an object sits on the canvas this frame (y down, centre and size, rotation clockwise).
struct Placement {
  float cx = 0, cy = 0, w = 0, h = 0;
  float rotation_deg = 0;  // clockwise on screen
  platform::Rect clip{0, 0, kCanvasWidth, kCanvasHeight};
  platform::Rect bounds() const { return {cx - w / 2, cy - h / 2, w, h}; }
  bool contains(float x, float y) const;
};

// The frame and what it runs: input, the scene's hooks, the scheduler, the draw list.
class Engine {
 public:
  // `content_dir` holds scenes/ and settings.json, read here unless `settings` hands over
  // what the caller read of it already.
  Engine(platform::Platform& platform, std::filesystem::path content_dir,
         std::optional<nlohmann::json> settings = std::nullopt);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  platform::Platform& platform() { return platform_; }
  Prefs& prefs() { return *prefs_; }
  const nlohmann::json& settings() const { return settings_; }
  const std::filesystem::path& content_dir() const { return content_dir_; }
  void log(platform::LogLevel level, const std::string& line) { platform_.log(level, line); }
  void log_error(const std::string& line) { log(platform::LogLevel::Error, line); }

  // The loaded scenes' objects and components, and what runs on the clock.
  Scene& scene() { return scene_; }
  const Scene& scene() const { return scene_; }
  Scheduler& scheduler() { return scheduler_; }
  const Scheduler& scheduler() const { return scheduler_; }

  // Time: seconds since start at this frame, the last frame's duration, frames run.
  double time() const { return clock_.time; }
  float delta_time() const { return clock_.delta_time; }
  long frame_count() const { return clock_.frame_count; }

  // One whole frame, in the order of the frame loop.
  void frame();

  // Scenes. `load_scene` replaces the current scene at the end of this frame;
  // `load_scene_now` does it at once (used to start the app). A scene that cannot
  // be loaded leaves the current one in place; the error is logged and returned.
  void load_scene(const std::string& name);
  std::string load_scene_now(const std::string& name);
  // The same from the scene's file read ahead (read_scene_file_ahead).
  std::string load_scene_now(const std::string& name, const platform::JsonFile& file);
  // Where a `load_scene` that fails goes instead (the game's title screen), so that a
  // broken scene file mid-game leaves the player somewhere that works. The error and
  // the way out are logged; nothing is loaded when the fallback itself is what failed.
  void set_fallback_scene(std::string name) { fallback_scene_ = std::move(name); }
  // Builds the scene without running it; empty when it is sound, else the error.
  std::string validate_scene(const std::string& name) const;
  const std::string& scene_name() const { return scene_name_; }

  // Operations by name, as buttons run them; false with a reason when they cannot run.
  bool call(Component& target, const std::string& op, std::optional<float> arg, std::string* error = nullptr) {
    return call_operation(target, op, arg, error);
  }
  bool run_binding(const Binding& binding, Object& owner, std::optional<float> value);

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
  std::string load_scene(const std::string& name, const platform::JsonFile* file);
  // A shown object that takes taps, where it is; gathered in drawing order.
  struct Blocker {
    const Object* object;
    Placement placement;
  };
  std::vector<Blocker> tap_blockers() const;
  Object* hit_test(const std::vector<Blocker>& blockers, float canvas_x, float canvas_y) const;
  std::optional<std::pair<float, float>> tap_point(const std::vector<Blocker>& blockers, const Object& object) const;

  void handle_event(const platform::Event& event);
  void build_draw_list();
  void free_dead();
  void do_load(const std::string& name);
  void set_pause(bool paused);

  platform::Platform& platform_;
  std::filesystem::path content_dir_;
  nlohmann::json settings_;
  std::unique_ptr<Prefs> prefs_;

  std::string scene_name_;
  Music music_;
  std::optional<std::string> pending_load_;
  std::string fallback_scene_;
  std::vector<std::function<void()>> posted_;

  std::vector<platform::RgbImage> textures_;
  std::vector<platform::DrawItem> overlay_;
  platform::DrawList draw_list_;

  Clock clock_;
  double last_now_ = 0;
  bool back_key_down_ = false;
  Pointer pointer_;
  bool paused_ = false;

  // Declared last: the objects go first, while everything they may use is still there.
  Scheduler scheduler_;
  Scene scene_;
};

template <class T>
T* Object::add_component() {
  auto owned = std::make_unique<T>();
  T* raw = owned.get();
  engine_->scene().attach_component(*this, std::move(owned));
  return raw;
}

}  // namespace engine
