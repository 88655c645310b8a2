// The monkey: seeded random play over the whole game through the console, the game's
// invariants checked after every frame.
//   monkey [EVENTS=1000000] [SEED=1] [FAILING_SCRIPT=monkey-failure.txt] [SLICES=1] [JOBS=1]
// Events: taps on a random reachable button, taps anywhere, waits of a few frames, the
// back and Escape keys, pause and resume, each one console line. Invariants: at most one
// item selected, a selected item is held, the room shows a view from 1 to 210 and its
// close-up strip a page or closed, no progress flag outside the catalogue is set. On a
// broken invariant, a console error or a sanitizer's report, the lines played so far are
// written out as a console script that replays the failure, and the monkey exits 1.
// With SLICES above 1 the events are shared out over that many games, seeds SEED,
// SEED+1, ..., each in a child process of its own, at most JOBS at a time; each slice
// prints its figures and the last line sums them. A slice's failing script is
// FAILING_SCRIPT with "-seedN" before its extension.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/console.h"
#include "app/game_probe.h"
#include "game/state/flags.h"
#include "platform/headless/headless_platform.h"
#include "tests/long/random_play.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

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

// What one slice did; sent from a child to the parent as it stands.
struct Figures {
  long events = 0, taps = 0, frames = 0, scenes = 0;
  long broken = 0;  // invariants broken or console errors: a slice stops at its first
  double seconds = 0;
};

// The lines played so far, for the sanitizers' death callback.
std::vector<std::string>* g_played = nullptr;
std::string g_crash_script;
unsigned g_seed = 0;

void write_script(const std::string& path, unsigned seed, const std::string& why, const std::vector<std::string>& played) {
  std::ofstream out(path);
  out << "# monkey seed " << seed << ": " << why << "\n"
      << "# replay: escape-room --headless --start-scene " << kStartScene << " --data-dir EMPTY --script THIS\n";
  for (const auto& line : played) out << line << "\n";
}

// Plays one seeded game of `events` events; returns 0, or 1 on a failure (its script written).
int play(long events, unsigned seed, const std::string& failing_script, Figures& figures) {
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

  long_runs::RandomPlay play_next(seed);
  std::vector<std::string> played;
  long frames = 0, taps = 0, scenes = 0;
  std::string last_scene = engine.scene_name();
  auto started = std::chrono::steady_clock::now();

  g_played = &played;
  g_crash_script = failing_script;
  g_seed = seed;
#if defined(__SANITIZE_ADDRESS__)
  // A sanitizer's report ends the process: the script that led to it is kept first.
  __sanitizer_set_death_callback([] {
    if (g_played) write_script(g_crash_script, g_seed, "a sanitizer's report (see stderr)", *g_played);
  });
#endif
  auto fail = [&](const std::string& why) {
    figures = {static_cast<long>(played.size()), taps, frames, scenes, 1, 0};
    write_script(failing_script, seed, why, played);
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
    auto [text, wait_frames, tap] = play_next.next(engine);
    if (tap) ++taps;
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
    // Endings lead back to the title; nothing the monkey does may quit the game.
    if (platform.quit_requested()) return fail("the game quit");
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  figures = {events, taps, frames, scenes, 0, seconds};
  std::printf("monkey: seed %u, %ld events (%ld taps), %ld frames, %ld scene changes, %.1f s (%.0f frames/s); "
              "invariants broken 0, console errors 0\n",
              seed, events, taps, frames, scenes, seconds, frames / seconds);
  std::fflush(stdout);
  g_played = nullptr;
  std::filesystem::remove_all(data, ec);
  return 0;
}

std::string slice_script(const std::string& path, unsigned seed) {
  std::filesystem::path p(path);
  return (p.parent_path() / (p.stem().string() + "-seed" + std::to_string(seed) + p.extension().string())).string();
}

// Runs the slices in child processes, at most `jobs` at once, and sums what they report. A
// child that ends without reporting its figures crashed.
int play_slices(long events, unsigned seed, const std::string& failing_script, int slices, int jobs) {
  struct Child {
    pid_t pid;
    int fd;
    unsigned seed;
  };
  std::vector<Child> running;
  Figures sum;
  long crashes = 0, failed = 0;
  auto started = std::chrono::steady_clock::now();
  auto reap = [&] {
    int status = 0;
    pid_t pid = wait(&status);
    auto it = std::find_if(running.begin(), running.end(), [&](const Child& c) { return c.pid == pid; });
    if (it == running.end()) return;
    Figures f;
    bool reported = read(it->fd, &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    close(it->fd);
    if (!reported) {
      ++crashes;
      std::fprintf(stderr, "monkey: seed %u crashed (status %d); its script is %s\n", it->seed, status,
                   slice_script(failing_script, it->seed).c_str());
    } else {
      sum.events += f.events;
      sum.taps += f.taps;
      sum.frames += f.frames;
      sum.scenes += f.scenes;
      sum.broken += f.broken;
      if (f.broken || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    running.erase(it);
  };
  for (int k = 0; k < slices; ++k) {
    if (static_cast<int>(running.size()) >= jobs) reap();
    long share = events / slices + (k < events % slices ? 1 : 0);
    unsigned s = seed + static_cast<unsigned>(k);
    int fds[2];
    if (pipe(fds) != 0) return 2;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
      close(fds[0]);
      Figures f;
      int rc = play(share, s, slice_script(failing_script, s), f);
      if (write(fds[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) rc = 2;
      _exit(rc);
    }
    close(fds[1]);
    running.push_back({pid, fds[0], s});
  }
  while (!running.empty()) reap();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("monkey: %d slices from seed %u, %ld events (%ld taps), %ld frames, %ld scene changes, %.1f s "
              "(%.0f frames/s over %d jobs); invariants broken or console errors %ld, crashes %ld\n",
              slices, seed, sum.events, sum.taps, sum.frames, sum.scenes, seconds, sum.frames / seconds, jobs,
              sum.broken, crashes);
  return crashes || failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  long events = argc > 1 ? std::atol(argv[1]) : 1000000;
  unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
  std::string failing_script = argc > 3 ? argv[3] : "monkey-failure.txt";
  int slices = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
  int jobs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 1;
  if (slices > 1) return play_slices(events, seed, failing_script, slices, jobs);
  Figures figures;
  return play(events, seed, failing_script, figures);
}
