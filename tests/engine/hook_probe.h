// A test component that writes every hook it receives to one shared list.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine_tests {

std::vector<std::string>& events();

class HookProbe : public engine::Component {
 public:
  std::string tag;
  // Test knobs: what the probe does during its own update.
  bool destroy_other_in_update = false;
  engine::Object* other = nullptr;
  bool spawn_in_update = false;

  void awake() override { events().push_back(tag + ".awake"); }
  void on_enable() override { events().push_back(tag + ".enable"); }
  void on_disable() override { events().push_back(tag + ".disable"); }
  void start() override { events().push_back(tag + ".start"); }
  void update() override;
  void on_overlay() override { events().push_back(tag + ".overlay"); }
  void on_destroy() override { events().push_back(tag + ".destroy"); }
  void on_app_pause(bool paused) override { events().push_back(tag + (paused ? ".pause" : ".resume")); }

  void Ping() { events().push_back(tag + ".Ping"); }
  void Add(float v) { events().push_back(tag + ".Add " + std::to_string(static_cast<int>(v))); }
  void Count(int v) { events().push_back(tag + ".Count " + std::to_string(v)); }

  static void describe(engine::TypeBuilder<HookProbe>& t);
};

}  // namespace engine_tests
