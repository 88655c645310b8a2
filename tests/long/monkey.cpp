// The monkey: seeded random play over the whole game through the console, the game's
// invariants checked after every frame.
//   monkey [EVENTS=1000000] [SEED=1] [FAILING_SCRIPT=monkey-failure.txt]
// Events: taps on a random reachable button, taps anywhere, waits of a few frames, the
// back and Escape keys, pause and resume, each one console line. Invariants: at most one
// item selected, a selected item is held, the room shows a view from 1 to 210 and its
// close-up strip a page or closed, no progress flag outside the catalogue is set. On a
// broken invariant (or a console error) the lines played so far are written out as a
// console script that replays the failure, and the monkey exits 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/console.h"
#include "app/game_probe.h"
#include "game/state/flags.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr const char* kStartScene = "splash";

// What is wrong with the game's state now; empty when every invariant holds.
std::string broken_invariant(engine::Engine& engine, const console::GameProbe& probe) {
  auto flags = probe.flags(console::FlagStore::Progress);
  if (flags) {
    int selected = 0;
    for (int n = 1; n <= 10; ++n) {
      if (!(*flags)[static_cast<size_t>(game::select_item(n))]) continue;
      ++selected;
      if (!(*flags)[static_cast<size_t>(game::have_item(n))]) return "item " + std::to_string(n) + " is selected but not held";
    }
    if (selected > 1) return std::to_string(selected) + " items are selected at once";
    for (size_t i = 0; i < flags->size(); ++i)
      if ((*flags)[i] && game::group_of(i) == game::FlagGroup::Unused) return "flag " + std::to_string(i) + " is outside the catalogue";
  }
  if (engine.scene_name() == "veskroom1" && engine.scene().find("PanelRooms")) {
    if (!probe.view()) return "the room shows no view from 1 to 210";
    if (probe.page().kind == console::PageState::None) return "the close-up strip is neither on a page nor closed";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  long events = argc > 1 ? std::atol(argv[1]) : 1000000;
  unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
  std::string failing_script = argc > 3 ? argv[3] : "monkey-failure.txt";

  auto data = std::filesystem::temp_directory_path() / ("escape-room-monkey-" + std::to_string(seed));
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  std::filesystem::create_directories(data / "cache");
  platform::HeadlessOptions options;
  options.data_dir = data;
  platform::HeadlessPlatform platform(options);
  engine::Engine engine(platform, CONTENT_DIR);
  if (auto why = engine.load_scene_now(kStartScene); !why.empty()) {
    std::fprintf(stderr, "monkey: %s\n", why.c_str());
    return 2;
  }
  app::EscapeRoomProbe probe(engine);
  std::ostringstream sink;
  console::Console console(engine, platform, probe, sink);

  std::mt19937 rng(seed);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::vector<std::string> played;
  long frames = 0, taps = 0, scenes = 0, restarts = 0;
  std::string last_scene = engine.scene_name();
  auto started = std::chrono::steady_clock::now();

  auto fail = [&](const std::string& why) {
    std::ofstream out(failing_script);
    out << "# monkey seed " << seed << ": " << why << "\n"
        << "# replay: escape-room --headless --start-scene " << kStartScene << " --data-dir EMPTY --script THIS\n";
    for (const auto& line : played) out << line << "\n";
    std::fprintf(stderr, "monkey: seed %u, event %zu: %s; script written to %s\n", seed, played.size(), why.c_str(),
                 failing_script.c_str());
    return 1;
  };
  auto run = [&](const std::string& text) -> std::string {
    played.push_back(text);
    console::ScriptLine line;
    std::string error;
    if (!console::split_line(text, line, &error) || !console.run_line(line, &error)) return "console: " + error;
    return "";
  };

  for (long e = 0; e < events; ++e) {
    int roll = pick(100);
    std::string text;
    int wait_frames = 0;
    if (roll < 45) {
      auto buttons = engine.tappable_objects();
      if (buttons.empty()) {
        wait_frames = 1;
      } else {
        text = "tap " + buttons[static_cast<size_t>(pick(static_cast<int>(buttons.size())))]->path();
        ++taps;
      }
    } else if (roll < 60) {
      text = "tapxy " + std::to_string(pick(1080)) + " " + std::to_string(pick(1920));
      ++taps;
    } else if (roll < 90) {
      wait_frames = 1 + pick(30);
    } else if (roll < 94) {
      text = "key back";
    } else if (roll < 97) {
      text = "key escape";
    } else {
      text = "pause";
    }
    if (wait_frames) {
      // Frame by frame, so that the invariants are checked after each one.
      played.push_back("frames " + std::to_string(wait_frames));
      for (int f = 0; f < wait_frames; ++f) {
        engine.frame();
        ++frames;
        if (auto why = broken_invariant(engine, probe); !why.empty()) return fail(why);
      }
    } else {
      if (auto why = run(text); !why.empty()) return fail(why);
      ++frames;
      if (auto why = broken_invariant(engine, probe); !why.empty()) return fail(why);
      if (text == "pause") {
        if (auto why = run("resume"); !why.empty()) return fail(why);
        ++frames;
        if (auto why = broken_invariant(engine, probe); !why.empty()) return fail(why);
      }
    }
    if (engine.scene_name() != last_scene) {
      ++scenes;
      last_scene = engine.scene_name();
    }
    // The game may quit (a window's Quit): start again from the splash, as a player would.
    if (platform.quit_requested()) return fail("the game quit");
    // Endings lead back to the title; a long stay in one scene is fine too.
    (void)restarts;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("monkey: seed %u, %ld events (%ld taps), %ld frames, %ld scene changes, %.1f s (%.0f frames/s); "
              "invariants broken 0, console errors 0\n",
              seed, events, taps, frames, scenes, seconds, frames / seconds);
  std::filesystem::remove_all(data, ec);
  return 0;
}
