// Builds a scene's objects and components from content/scenes/NAME.json.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object.h"
#include "platform/json_file.h"

namespace engine {

class Engine;

struct BuiltScene {
  std::vector<std::unique_ptr<Object>> roots;
  std::string error;  // "scenes/NAME.json: object PATH: field F: what is wrong"; empty when sound
};

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}
  // Builds every object and component without running any hook; from `file` when the
  // scene's file was read already (read_scene_file_ahead).
  BuiltScene build(const std::string& scene_name, const platform::JsonFile* file = nullptr);
  BuiltScene build_from_json(const std::string& file_label, const nlohmann::json& doc);

  // Scene names are plain words: letters, digits, '_' and '-'.
  static bool valid_name(const std::string& name);

 private:
  Engine& engine_;
};

// A scene's file read and parsed on another thread, where there are threads: the
// program starts it before it opens its window, which takes as long again, and hands
// the result to Engine::load_scene_now.
std::future<platform::JsonFile> read_scene_file_ahead(const std::filesystem::path& content_dir, const std::string& scene_name);

}  // namespace engine
