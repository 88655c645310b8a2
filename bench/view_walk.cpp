// The game's side of the window benchmark: the room on the window platform, walked by
// tapping the buttons on screen that lead to another view, frames held to 60 a second.
//   view-walk CONTENT_DIR [TAPS]
// Prints "first-frame" when the room's first frame is on screen, then "figure NAME VALUE" lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/game_probe.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "game/rooms/prefetch.h"
#include "game/rooms/views.h"
#include "platform/sdl/sdl_platform.h"
#include "bench/peak_resident.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr int kIdleFrames = 20;  // after each tap, on the view it showed

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void print_spread(const char* what, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("figure %s-median %.3f\nfigure %s-p95 %.3f\nfigure %s-max %.3f\n", what, ms[ms.size() / 2], what,
              ms[ms.size() * 95 / 100], what, ms.back());
}

// A view other than `here` that a button may show (directly or through the room's rules).
int view_shown_by(const engine::Object& o, int here) {
  for (int v : game::rooms::views_reachable_from(o))
    if (v != here) return v;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: view-walk CONTENT_DIR [TAPS]\n");
    return 2;
  }
  std::filesystem::path content = argv[1];
  int taps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
  char data_template[] = "/tmp/view-walk-XXXXXX";
  std::filesystem::path data_dir = mkdtemp(data_template) ? data_template : "/tmp";

  auto started = Clock::now();
  auto scene_file = engine::read_scene_file_ahead(content, "veskroom1");  // as the game does
  platform::sdl::SdlOptions o;
  o.content_dir = content;
  o.data_dir = data_dir;
  o.pace_frames = false;  // paced here, so that a frame's own cost can be timed
  o.open_links = false;
  o.reachable = false;
  o.audio_in_background = true;  // as the game opens it
  std::string error;
  auto sdl = platform::sdl::SdlPlatform::create(o, &error);
  if (!sdl) {
    std::fprintf(stderr, "view-walk: %s\n", error.c_str());
    return 1;
  }
  double platform_ms = ms_since(started);
  auto phase = Clock::now();
  engine::Engine engine(*sdl, content);
  double engine_ms = ms_since(phase);
  phase = Clock::now();
  if (auto why = engine.load_scene_now("veskroom1", scene_file.get()); !why.empty()) {
    std::fprintf(stderr, "view-walk: %s\n", why.c_str());
    return 1;
  }
  double scene_ms = ms_since(phase);
  phase = Clock::now();
  engine.frame();
  double frame_ms = ms_since(phase);
  std::printf("first-frame %s\n", sdl->renderer_name().c_str());
  std::fflush(stdout);

  app::EscapeRoomProbe probe(engine);
  const auto& stats = sdl->pictures().stats();
  // One frame: its cost in ms, then a wait for the rest of its 1/60 s.
  auto frame = [&] {
    auto t0 = Clock::now();
    engine.frame();
    double ms = ms_since(t0);
    std::this_thread::sleep_until(t0 + kFrame);
    return ms;
  };
  std::vector<double> idle, tapped, to_view;
  long idle_decodes = 0, tap_decodes = 0;
  std::size_t most_neighbours = 0;
  auto idle_frames = [&] {
    long before = stats.loads;
    for (int i = 0; i < kIdleFrames; ++i) idle.push_back(frame());
    idle_decodes += stats.loads - before;
  };
  // The room fades in first: the walk starts once it is in.
  for (int k = 0; k < 600 && probe.fading(); ++k) frame();
  idle_frames();

  std::mt19937 rng(19);
  std::set<int> visited;
  std::set<const engine::Object*> dead;  // buttons whose rules kept the view (a locked door)
  int done = 0, closed_windows = 0;
  for (int step = 0; step < taps; ++step) {
    auto here = probe.view();
    if (!here) break;
    visited.insert(*here);
    most_neighbours = std::max(most_neighbours, engine.last_draw_list().prefetch.size());
    // The buttons on screen that show another view; one to a view not seen yet if any.
    std::vector<std::pair<engine::Object*, int>> next, unseen;
    for (engine::Object* b : engine.tappable_objects())
      if (int v = view_shown_by(*b, *here); v > 0 && !dead.count(b)) (visited.count(v) ? next : unseen).push_back({b, v});
    auto& pool = unseen.empty() ? next : unseen;
    if (pool.empty()) {
      // A window over the room (the story at the start, a close-up page that a pickup
      // opened): closed by its close button, else by its first button.
      auto others = engine.tappable_objects();
      auto closer = std::find_if(others.begin(), others.end(), [](const engine::Object* o) {
        const std::string& n = o->name();
        return n.size() >= 5 && n.compare(n.size() - 5, 5, "Close") == 0;
      });
      if (closer == others.end()) closer = others.begin();
      auto at = others.empty() || closed_windows++ > 5 ? std::nullopt : engine.tap_point(**closer);
      if (!at) break;
      sdl->inject({platform::EventKind::Tap, at->first, at->second});
      for (int k = 0; k < 60; ++k) frame();
      continue;
    }
    engine::Object* button = pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)].first;
    auto at = engine.tap_point(*button);
    if (!at) break;
    long before = stats.loads;
    auto t0 = Clock::now();
    sdl->inject({platform::EventKind::Tap, at->first, at->second});
    double last = frame();
    tapped.push_back(last);
    for (int k = 0; k < 30 && probe.view() == here; ++k) last = frame();  // a rule may lead elsewhere
    // Up to the end of the work of the frame that shows the view (not its wait).
    closed_windows = 0;  // a run of windows in a row ends the walk, not windows met along it
    if (probe.view() != here) to_view.push_back(ms_since(t0) - std::chrono::duration<double, std::milli>(kFrame).count() + last);
    else dead.insert(button);
    tap_decodes += stats.loads - before;
    ++done;
    idle_frames();
  }

  // Where the time before the first frame went, from the start of main.
  std::printf("figure start-platform-ms %.3f\nfigure start-engine-ms %.3f\nfigure start-scene-ms %.3f\n"
              "figure start-first-frame-ms %.3f\n",
              platform_ms, engine_ms, scene_ms, frame_ms);
  print_spread("idle-frame-ms", idle);
  print_spread("tap-frame-ms", tapped);
  print_spread("tap-to-view-ms", to_view);
  std::printf("figure taps %d\nfigure views-seen %zu\nfigure most-neighbours %zu\n", done, visited.size(), most_neighbours);
  std::printf("figure main-thread-decodes-idle %ld\nfigure main-thread-decodes-tap %ld\n", idle_decodes, tap_decodes);
  std::printf("figure decodes %ld\nfigure evictions %ld\n", stats.decodes, stats.evictions);
  std::printf("figure cache-peak-MiB %.1f\nfigure cache-cap-MiB %.1f\n", stats.peak_bytes / 1048576.0,
              sdl->pictures().cap_bytes() / 1048576.0);
  bench::print_peak_resident();
  std::error_code ec;
  std::filesystem::remove_all(data_dir, ec);
  return 0;
}
