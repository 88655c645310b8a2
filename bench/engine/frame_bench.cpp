// Prints the cost of one headless frame of a scene with N objects (default 1000):
// building, drawing, hit testing and updating, on the real engine and headless platform.
//   frame_bench [OBJECTS] [FRAMES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "platform/headless/headless_platform.h"

namespace {

// Ticks a counter every frame, as the game's per-frame mirrors do.
class Mirror : public engine::Component {
 public:
  int frames = 0;
  void update() override {
    ++frames;
    // The picture flips every 30 updates: shown for counts 1 to 29, hidden for 30 to 59, shown
    // again from 60. This keeps some of the scene changing while frames are timed.
    if (object().image) object().image->enabled = (frames / 30) % 2 == 0;
  }
};
ENGINE_COMPONENT(Mirror);

// Builds the scene as JSON with exactly the requested number of objects, as long as that is at
// least 2. Below 3 there are no panels, only the two containers.
nlohmann::json scene(int objects) {
  // A strip of panels, each with a picture, a label and a few buttons, like the room views.
  nlohmann::json panels = nlohmann::json::array();
  // Starts at 2 for Canvas and Strip, which wrap the panels in the returned scene.
  int made = 2;
  for (int p = 0; made < objects; ++p) {
    nlohmann::json children = nlohmann::json::array();
    // The + 1 keeps room for the panel itself, which is counted only after its children. For 1000
    // objects, 110 full panels of 9 bring the count to 992; the last panel then takes 7 children
    // and ends on 1000.
    for (int c = 0; c < 8 && made + 1 < objects; ++c, ++made) {
      nlohmann::json child = {{"name", "Spot" + std::to_string(p) + "_" + std::to_string(c)},
                              {"size", {120, 120}},
                              {"pos", {-400 + c * 110, -600 + c * 150}},
                              {"image", {{"tint", {1, 1, 1, 0.2}}}}};
      // In a full panel, children 0, 3 and 6 get a Mirror, and children 1 and 5 get a label.
      if (c % 3 == 0) child["components"] = {{{"type", "Mirror"}}};
      if (c % 4 == 1) child["label"] = {{"text", "spot"}, {"size", 30}};
      children.push_back(child);
    }
    panels.push_back({{"name", "Panel" + std::to_string(p)},
                      {"size", {1080, 1920}},
                      {"pos", {2500 * p, 0}},
                      {"image", {{"picture", "views/view.png"}}},
                      {"children", children}});
    ++made;
  }
  return {{"objects", {{{"name", "Canvas"}, {"stretch", true}, {"children", {{{"name", "Strip"}, {"stretch", true}, {"children", panels}}}}}}}};
}

}  // namespace

int main(int argc, char** argv) {
  int objects = argc > 1 ? std::atoi(argv[1]) : 1000;
  int frames = argc > 2 ? std::atoi(argv[2]) : 2000;
  // The random suffix keeps runs going on at the same time out of each other's folders, which
  // matters because the whole folder is removed at the end.
  auto dir = std::filesystem::temp_directory_path() / ("frame-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir / "content" / "scenes");
  std::filesystem::create_directories(dir / "data");
  // Each temporary stream closes at the end of its statement, so both files are complete on disk
  // before the engine loads the scene.
  std::ofstream(dir / "content" / "settings.json") << "{}";
  std::ofstream(dir / "content" / "scenes" / "bench.json") << scene(objects).dump();

  platform::HeadlessOptions options;
  options.data_dir = dir / "data";
  platform::HeadlessPlatform platform(options);
  engine::Engine engine(platform, dir / "content");
  auto t0 = std::chrono::steady_clock::now();
  if (auto err = engine.load_scene_now("bench"); !err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  double load_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  long count = 0;
  // Held in a std::function so that the lambda can call itself by name. The walk counts the
  // objects really loaded, a check on the number asked for.
  std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
    ++count;
    for (const auto& c : o.children()) walk(*c);
  };
  for (const auto& r : engine.scene().roots()) walk(*r);

  std::vector<double> us;
  for (int i = 0; i < frames; ++i) {
    // Injected before the clock starts, so queuing the tap is not part of the frame's time. Frames
    // 0, 10, 20 and so on get one.
    if (i % 10 == 0) platform.inject({platform::EventKind::Tap, 540, 960});
    auto a = std::chrono::steady_clock::now();
    engine.frame();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(us.begin(), us.end());
  double sum = 0;
  for (double v : us) sum += v;
  std::printf("objects in scene: %ld\n", count);
  std::printf("scene load: %.2f ms\n", load_ms);
  std::printf("frames: %d (every 10th with a tap)\n", frames);
  // Relies on the sort above: with 2000 frames the median is index 1000, the p99 index 1980 and
  // the maximum the last.
  std::printf("frame time: mean %.1f us, median %.1f us, p99 %.1f us, max %.1f us\n", sum / us.size(), us[us.size() / 2],
              us[us.size() * 99 / 100], us.back());
  std::printf("draw list: %zu items in the last frame\n", platform.last_frame().items.size());
  std::filesystem::remove_all(dir);
  return 0;
}
