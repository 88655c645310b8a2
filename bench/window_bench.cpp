// Window benchmark: the room walked in a window (view-walk) against a bare SDL2 program
// showing the room's first picture, in interleaved rounds, on the committed art and on
// 1080 x 1920 stand-ins of every view; with --close, the time from a window close (SIGTERM,
// which SDL turns into the same quit event) to the end of the process, the game against
// the bare program. Run it under a display or xvfb-run; SDL_RENDER_DRIVER picks the
// renderer (software unless set). The first view's decode is timed too, whole and scaled
// to the window.
//   window-bench [--content DIR] [ROUNDS [TAPS]]      (default 10 rounds of 40 taps)
//   window-bench [--content DIR] --close [ROUNDS]
// --content walks another content folder (art being rendered, say) in place of the built-in one.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifndef ESCAPE_ROOM_CONTENT_DIR
#define ESCAPE_ROOM_CONTENT_DIR "content"
#endif

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kW = 1080, kH = 1920;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A 1080 x 1920 stand-in of a view: the committed picture scaled up, with fine grain so
// that it costs what rendered art costs to decode.
bool write_standin(const fs::path& from, const fs::path& to, unsigned seed) {
  SDL_Surface* loaded = IMG_Load(from.c_str());
  if (!loaded) return false;
  SDL_Surface* src = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
  bool ok = src && big && SDL_SoftStretchLinear(src, nullptr, big, nullptr) == 0;
  std::vector<std::uint8_t> rgb(static_cast<size_t>(kW) * kH * 3);
  if (ok) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> grain(-5, 5);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        Uint32 p = static_cast<Uint32*>(big->pixels)[y * (big->pitch / 4) + x];
        size_t k = (static_cast<size_t>(y) * kW + x) * 3;
        int c[3] = {static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255), static_cast<int>(p & 255)};
        for (int i = 0; i < 3; ++i) rgb[k + i] = static_cast<std::uint8_t>(std::clamp(c[i] + grain(rng), 0, 255));
      }
    std::uint8_t* webp = nullptr;
    size_t size = WebPEncodeRGB(rgb.data(), kW, kH, kW * 3, 82, &webp);
    ok = size > 0 && static_cast<bool>(std::ofstream(to, std::ios::binary).write(reinterpret_cast<char*>(webp), static_cast<std::streamsize>(size)));
    WebPFree(webp);
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(big);
  return ok;
}

// The content folder again, everything linked but the room's views, which become
// 1080 x 1920 WebP stand-ins (the scenes' .png names find them).
void make_standins(const fs::path& content, const fs::path& dir) {
  fs::create_directories(dir / "art" / "rooms");
  for (const auto& e : fs::directory_iterator(content))
    if (e.path().filename() != "art") fs::create_symlink(fs::absolute(e.path()), dir / e.path().filename());
  for (const auto& e : fs::directory_iterator(content / "art"))
    if (e.path().filename() != "rooms") fs::create_symlink(fs::absolute(e.path()), dir / "art" / e.path().filename());
  std::vector<fs::path> views;
  for (const auto& e : fs::directory_iterator(content / "art" / "rooms")) {
    if (e.path().filename().string().rfind("view", 0) == 0) views.push_back(e.path());
    else fs::create_symlink(fs::absolute(e.path()), dir / "art" / "rooms" / e.path().filename());
  }
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 6; ++t)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < views.size();) {
        fs::path to = dir / "art" / "rooms" / views[i].filename();
        to.replace_extension(".webp");
        if (!write_standin(views[i], to, static_cast<unsigned>(i))) std::fprintf(stderr, "stand-in for %s failed\n", views[i].c_str());
      }
    });
  for (auto& w : workers) w.join();
}

struct Run {
  double first_frame_ms = -1;
  double exit_ms = -1;  // from the quit signal to the end of the process
  long peak_kb = 0;
  std::map<std::string, double> figures;
  int status = 0;
};

// Starts a program; the first "first-frame" line is timed from the start. With
// `quit_after` >= 0, sends SIGTERM that long after the first frame (or after the start
// when the program prints none) and times the way out.
Run run(const std::vector<std::string>& args, double quit_after = -1, bool says_first_frame = true) {
  Run r;
  int pipe_fd[2];
  if (pipe(pipe_fd) != 0) return r;
  auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fd[1], 1);
    close(pipe_fd[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_fd[1]);
  FILE* in = fdopen(pipe_fd[0], "r");
  char buf[512];
  Clock::time_point quit_sent;
  auto send_quit = [&] {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(quit_after));
    quit_sent = Clock::now();
    kill(pid, SIGTERM);
  };
  if (quit_after >= 0 && !says_first_frame) send_quit();
  while (fgets(buf, sizeof buf, in)) {
    std::string line(buf);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (r.first_frame_ms < 0 && line.rfind("first-frame", 0) == 0) {
      r.first_frame_ms = ms_since(t0);
      if (quit_after >= 0) send_quit();
    }
    char name[128];
    double value = 0;
    if (std::sscanf(line.c_str(), "figure %127s %lf", name, &value) == 2) r.figures[name] = value;
  }
  fclose(in);
  rusage usage{};
  wait4(pid, &r.status, 0, &usage);
  if (quit_after >= 0) r.exit_ms = ms_since(quit_sent);
  r.peak_kb = usage.ru_maxrss;
  return r;
}

double median_of(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Medians over rounds of every figure, the bare program's beside the game's.
struct Table {
  std::map<std::string, std::vector<double>> bare, game;
  std::vector<std::string> order;
  void add(std::map<std::string, std::vector<double>>& side, const std::string& name, double v) {
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    side[name].push_back(v);
  }
  void add_run(bool is_game, const Run& r) {
    auto& side = is_game ? game : bare;
    if (r.first_frame_ms >= 0) add(side, "first-frame-ms", r.first_frame_ms);
    if (r.exit_ms >= 0) add(side, "close-to-exit-ms", r.exit_ms);
    // A child's own high mark when it says it: the system's count for a forked child
    // also holds what this program had resident when it forked (tens of MiB of stand-ins).
    if (!r.figures.count("peak-resident-MiB")) add(side, "peak-resident-MiB", r.peak_kb / 1024.0);
    for (const auto& [k, v] : r.figures) add(side, k, v);
  }
  void print() const {
    std::printf("  %-32s %12s %12s %8s\n", "median over rounds", "bare SDL2", "game", "ratio");
    for (const auto& name : order) {
      auto b = bare.count(name) ? median_of(bare.at(name)) : -1;
      auto g = game.count(name) ? median_of(game.at(name)) : -1;
      char bs[32] = "-", gs[32] = "-", rs[32] = "";
      if (b >= 0) std::snprintf(bs, sizeof bs, "%.2f", b);
      if (g >= 0) std::snprintf(gs, sizeof gs, "%.2f", g);
      if (b > 0 && g >= 0) std::snprintf(rs, sizeof rs, "%.2fx", g / b);
      std::printf("  %-32s %12s %12s %8s\n", name.c_str(), bs, gs, rs);
    }
  }
};

// What a WebP decode costs at its own size and scaled by the decoder to the window's
// canvas: the scaled decode still reads and decodes every pixel of the file.
void time_decodes(const fs::path& picture, int rounds) {
  std::ifstream in(picture, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  int w = 0, h = 0;
  if (bytes.empty() || !WebPGetInfo(data, bytes.size(), &w, &h)) {
    std::printf("  %s: not a WebP\n", picture.c_str());
    return;
  }
  auto decode_ms = [&](int out_w, int out_h) {
    std::vector<double> ms;
    std::vector<std::uint8_t> out(static_cast<size_t>(out_w) * out_h * 4);
    for (int r = 0; r < rounds; ++r) {
      WebPDecoderConfig config;
      WebPInitDecoderConfig(&config);
      config.output.colorspace = MODE_BGRA;
      config.output.is_external_memory = 1;
      config.output.u.RGBA.rgba = out.data();
      config.output.u.RGBA.stride = out_w * 4;
      config.output.u.RGBA.size = out.size();
      if (out_w != w || out_h != h) {
        config.options.use_scaling = 1;
        config.options.scaled_width = out_w;
        config.options.scaled_height = out_h;
      }
      auto t0 = Clock::now();
      bool ok = WebPDecode(data, bytes.size(), &config) == VP8_STATUS_OK;
      ms.push_back(ok ? ms_since(t0) : -1);
      WebPFreeDecBuffer(&config.output);
    }
    return median_of(ms);
  };
  double whole = decode_ms(w, h), scaled = decode_ms(540, 960);
  std::printf("  %-28s %4dx%-5d %7zu bytes: whole %.2f ms, scaled to 540x960 %.2f ms\n", picture.filename().c_str(), w, h,
              bytes.size(), whole, scaled);
}

fs::path first_view(const fs::path& content) {
  fs::path png = content / "art" / "rooms" / "view001.png";
  if (fs::exists(png)) return png;
  return content / "art" / "rooms" / "view001.webp";
}

}  // namespace

int main(int argc, char** argv) {
  fs::path content = fs::absolute(ESCAPE_ROOM_CONTENT_DIR);
  if (argc > 2 && std::string(argv[1]) == "--content") {
    content = fs::absolute(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (!fs::is_directory(content / "scenes")) {
    std::fprintf(stderr, "window-bench: %s is not a content folder (no scenes/)\n", content.c_str());
    return 2;
  }
  bool close_mode = argc > 1 && std::string(argv[1]) == "--close";
  int first_number = close_mode ? 2 : 1;
  int rounds = argc > first_number ? std::max(1, std::atoi(argv[first_number])) : 10;
  int taps = argc > first_number + 1 ? std::max(1, std::atoi(argv[first_number + 1])) : 40;
  setenv("SDL_RENDER_DRIVER", "software", 0);
  fs::path here = fs::canonical("/proc/self/exe").parent_path();
  std::string bare_sdl = (here / "bare-sdl").string();
  std::printf("renderer %s, window 540x960, %d rounds, content %s\n", std::getenv("SDL_RENDER_DRIVER"), rounds, content.c_str());

  if (close_mode) {
    fs::path data = fs::temp_directory_path() / ("window-bench-data-" + std::to_string(getpid()));
    std::string game = (here.parent_path() / "app" / "escape-room").string();
    Table table;
    for (int r = 0; r < rounds; ++r) {
      table.add_run(false, run({bare_sdl, first_view(content).string(), "0"}, 500));
      // The game prints nothing when its window is up: it is given two seconds.
      table.add_run(true, run({game, "--start-scene", "veskroom1", "--data-dir", data.string(), "--content", content.string()}, 2000, false));
    }
    std::printf("\nwindow close to exit, the room on screen\n");
    table.print();
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
  }

  SDL_Init(0);
  IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
  fs::path standins = fs::temp_directory_path() / ("window-bench-" + std::to_string(getpid()));
  auto t0 = Clock::now();
  make_standins(content, standins);
  std::printf("stand-ins: the room's views at %dx%d WebP in %s (made in %.1f s)\n", kW, kH, standins.c_str(), ms_since(t0) / 1000);

  struct ArtSet {
    const char* what;
    fs::path dir;
  };
  std::printf("\nthe first view decoded, medians of %d\n", std::max(rounds, 10));
  for (const fs::path& dir : {content, standins}) time_decodes(first_view(dir), std::max(rounds, 10));
  for (const ArtSet& set : {ArtSet{"committed art", content}, ArtSet{"1080x1920 stand-ins", standins}}) {
    Table table;
    std::string picture = first_view(set.dir).string();
    for (int r = 0; r < rounds; ++r) {
      table.add_run(false, run({bare_sdl, picture, "180"}));
      Run game = run({(here / "view-walk").string(), set.dir.string(), std::to_string(taps)});
      if (game.status != 0) std::printf("  round %d: view-walk failed (status %d)\n", r, game.status);
      table.add_run(true, game);
    }
    std::printf("\nthe room walked, %d taps a round, %s (bare: %s)\n", taps, set.what, fs::path(picture).filename().c_str());
    table.print();
  }
  std::error_code ec;
  fs::remove_all(standins, ec);
  return 0;
}
