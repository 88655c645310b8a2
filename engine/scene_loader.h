// Builds a scene's objects and components from content/scenes/NAME.json.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object.h"

namespace engine {

class Engine;

struct BuiltScene {
  std::vector<std::unique_ptr<Object>> roots;
  std::string error;  // "scenes/NAME.json: object PATH: field F: what is wrong"; empty when sound
};

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}
  // Builds every object and component without running any hook.
  BuiltScene build(const std::string& scene_name);
  BuiltScene build_from_json(const std::string& file_label, const nlohmann::json& doc);

  // Scene names are plain words: letters, digits, '_' and '-'.
  static bool valid_name(const std::string& name);

 private:
  Engine& engine_;
};

}  // namespace engine
