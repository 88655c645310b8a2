// The soak: an hour of virtual play in the window platform (SDL's offscreen driver), the
// process's memory sampled every virtual minute and the picture cache held to its cap.
//   soak [MINUTES=60] [SEED=1] [WARM_MINUTES=10] [DRIFT_MIB=8] [CONTENT=the source tree's]
// Frames are paced at 60 a second on a virtual clock, so an hour is 216,000 frames however
// fast the machine draws them; the play is the monkey's, and a full-screen house ad is
// closed as soon as it may be, as a player closes it. Prints a line every ten minutes,
// then the figures: resident memory once warm and at the end, the most it rose after
// warming, and the cache's peak against its cap. Exits 1 when memory rose more than
// DRIFT_MIB after warming, the cache went over its cap, or a console line failed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/console/console.h"
#include "app/game_probe.h"
#include "app/platforms.h"
#include "engine/settings_file.h"
#include "tests/long/random_play.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMiB;
}

}  // namespace

int main(int argc, char** argv) {
  int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
  unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
  int warm_minutes = argc > 3 ? std::atoi(argv[3]) : 10;
  double drift_limit = argc > 4 ? std::atof(argv[4]) : 8.0;
  // A copy of the content keeps a long run on the same pictures while the tree changes.
  std::filesystem::path content = argc > 5 ? argv[5] : CONTENT_DIR;
  if (minutes <= warm_minutes || warm_minutes < 0) {
    std::fprintf(stderr, "soak: MINUTES must be more than WARM_MINUTES\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a display named by the environment (Xvfb) is used as it is
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  auto data = std::filesystem::temp_directory_path() / ("escape-room-soak-" + std::to_string(seed));
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  std::filesystem::create_directories(data / "pictures");

  engine::SettingsFile settings = engine::read_settings(content);
  if (!settings.error.empty()) {
    std::fprintf(stderr, "soak: %s\n", settings.error.c_str());
    return 2;
  }
  console::Options command_line;
  command_line.data_dir = data;
  platform::HeadlessOptions base;
  base.data_dir = data;
  // The game's own window, as the program opens it, on a clock that runs only as frames are paced.
  platform::sdl::SdlOptions options = app::window_options(command_line, base, content, settings.json);
  double now = 0;
  options.clock = [&] { return now; };
  options.sleep = [&](double seconds) { now += seconds; };
  options.vsync = false;
  options.pace_frames = true;
  options.process_ends_with_it = false;
  options.echo_log = false;
  options.open_links = false;
  options.reachable = true;
  options.pictures_dir = data / "pictures";
  std::string why;
  auto platform = platform::sdl::SdlPlatform::create(options, &why);
  if (!platform) {
    std::fprintf(stderr, "soak: no window: %s\n", why.c_str());
    return 2;
  }
  engine::Engine engine(*platform, content, settings.json);
  if (auto error = engine.load_scene_now("splash"); !error.empty()) {
    std::fprintf(stderr, "soak: %s\n", error.c_str());
    return 2;
  }
  app::EscapeRoomProbe probe(engine);
  std::ostringstream sink;
  console::Console console(engine, *platform, probe, sink);
  long_runs::RandomPlay play(seed);

  auto started = std::chrono::steady_clock::now();
  long frames = 0, events = 0, scenes = 0, ads_closed = 0;
  std::string last_scene = engine.scene_name();
  double warm = 0, highest_after_warm = 0;
  int minute = 0;
  auto run_line = [&](const std::string& text) {
    console::ScriptLine line;
    std::string error;
    if (console::split_line(text, line, &error) && console.run_line(line, &error)) return true;
    std::fprintf(stderr, "soak: seed %u, event %ld: %s: %s\n", seed, events, text.c_str(), error.c_str());
    return false;
  };
  while (now < minutes * 60.0) {
    // A card over the whole window takes every tap until its close button is tapped.
    auto& ads = platform->house_ads();
    if ((ads.showing_interstitial() || ads.video_showing()) && ads.video_countdown_left() == 0) {
      ads.close_showing();
      ++ads_closed;
    }
    auto event = play.next(engine);
    ++events;
    if (event.wait_frames) {
      for (int f = 0; f < event.wait_frames; ++f, ++frames) engine.frame();
    } else {
      if (!run_line(event.line)) return 1;
      ++frames;
      if (event.line == "pause") {
        if (!run_line("resume")) return 1;
        ++frames;
      }
    }
    if (platform->quit_requested()) {
      std::fprintf(stderr, "soak: seed %u, event %ld: the game quit\n", seed, events);
      return 1;
    }
    if (engine.scene_name() != last_scene) {
      ++scenes;
      last_scene = engine.scene_name();
    }
    while (minute < static_cast<int>(now / 60.0)) {
      ++minute;
      double rss = resident_mib();
      if (minute == warm_minutes) warm = highest_after_warm = rss;
      if (minute > warm_minutes) highest_after_warm = std::max(highest_after_warm, rss);
      const auto& cache = platform->pictures().stats();
      if (minute % 10 == 0)
        std::printf("soak: minute %d, %ld frames, resident %.1f MiB, pictures %.1f of %.1f MiB (peak %.1f)\n", minute,
                    frames, rss, cache.bytes / kMiB, platform->pictures().cap_bytes() / kMiB, cache.peak_bytes / kMiB);
      std::fflush(stdout);
    }
  }
  double end = resident_mib();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const auto& cache = platform->pictures().stats();
  double cap = static_cast<double>(platform->pictures().cap_bytes());
  double rise = highest_after_warm - warm;
  bool over_cap = static_cast<double>(cache.peak_bytes) > cap;
  std::printf("soak: seed %u, %d virtual minutes, %ld events, %ld frames, %ld scene changes, %ld ads closed, %.1f s; resident "
              "%.1f MiB at minute %d, %.1f MiB at the end, drift %+.1f MiB, at most %+.1f MiB above warm (limit %.1f); "
              "pictures peak %.1f MiB of a %.1f MiB cap, %ld decodes, %ld evictions\n",
              seed, minutes, events, frames, scenes, ads_closed, seconds, warm, warm_minutes, end, end - warm, rise, drift_limit,
              cache.peak_bytes / kMiB, cap / kMiB, cache.decodes, cache.evictions);
  std::filesystem::remove_all(data, ec);
  if (over_cap) std::fprintf(stderr, "soak: the picture cache went over its cap\n");
  if (rise > drift_limit) std::fprintf(stderr, "soak: memory rose %.1f MiB after warming\n", rise);
  return over_cap || rise > drift_limit ? 1 : 0;
}
