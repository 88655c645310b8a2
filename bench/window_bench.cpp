// Window benchmark: makes a content folder of full-screen views (PNG and WebP), then for
// each renderer runs the bare SDL program and the game's view walk side by side and
// prints first-frame time, frame costs, tap-to-view and peak resident memory.
//   window-bench [VIEWS] [RENDERERS...]     (default: 210 views; software opengl)
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/encode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kW = 1080, kH = 1920;

// A photo-like view: smooth colour fields, a few shapes and fine grain.
std::vector<std::uint8_t> make_view(int i) {
  std::vector<std::uint8_t> rgb(static_cast<size_t>(kW) * kH * 3);
  std::mt19937 rng(static_cast<unsigned>(i));
  std::uniform_int_distribution<int> grain(-6, 6);
  float hue = static_cast<float>(i % 12) / 12.0f;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float fx = static_cast<float>(x) / kW, fy = static_cast<float>(y) / kH;
      bool shape = ((x / 180 + y / 240 + i) % 7) == 0;
      float r = 80 + 120 * fy * hue + (shape ? 60 : 0), g = 60 + 100 * fx, b = 90 + 80 * (1 - fy) * (1 - hue);
      size_t k = (static_cast<size_t>(y) * kW + x) * 3;
      rgb[k] = static_cast<std::uint8_t>(std::clamp(r + grain(rng), 0.0f, 255.0f));
      rgb[k + 1] = static_cast<std::uint8_t>(std::clamp(g + grain(rng), 0.0f, 255.0f));
      rgb[k + 2] = static_cast<std::uint8_t>(std::clamp(b + grain(rng), 0.0f, 255.0f));
    }
  return rgb;
}

std::string view_file(int i, const char* ext) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "v%03d.%s", i, ext);
  return buf;
}

void write_scene(const fs::path& dir, int views, const char* ext) {
  std::ofstream out(dir / "scenes" / (std::string("views_") + ext + ".json"));
  out << R"({"objects": [{"name": "Walk", "components": [{"type": "BenchWalk"}]}, {"name": "Canvas", "stretch": true, "children": [)";
  for (int i = 0; i < views; ++i) {
    out << (i ? "," : "") << R"({"name": "View)" << i << R"(", "stretch": true, "active": )" << (i ? "false" : "true")
        << R"(, "image": {"picture": "views/)" << view_file(i, ext) << R"("}, "children": [)"
        << R"({"name": "Next", "size": [400, 160], "pos": [0, -790], "image": {"tint": [0.1, 0.1, 0.1, 0.8]},)"
        << R"("label": {"text": "Next view )" << i << R"(", "size": 56, "color": [1, 1, 1, 1], "align": "center", "valign": "middle"},)"
        << R"("button": [{"op": "BenchWalk.Next", "object": "Walk"}]}]})";
  }
  out << "]}]}\n";
}

void make_content(const fs::path& dir, int views) {
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "art" / "views");
  std::ofstream(dir / "settings.json") << "{}\n";
  for (int i = 0; i < views; ++i) {
    auto rgb = make_view(i);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), kW, kH, 24, kW * 3, SDL_PIXELFORMAT_RGB24);
    IMG_SavePNG(s, (dir / "art" / "views" / view_file(i, "png")).c_str());
    SDL_FreeSurface(s);
    std::uint8_t* webp = nullptr;
    size_t size = WebPEncodeRGB(rgb.data(), kW, kH, kW * 3, 85, &webp);
    std::ofstream(dir / "art" / "views" / view_file(i, "webp"), std::ios::binary).write(reinterpret_cast<char*>(webp), static_cast<std::streamsize>(size));
    WebPFree(webp);
  }
  write_scene(dir, views, "png");
  write_scene(dir, views, "webp");
}

struct Run {
  double first_frame_ms = -1;
  long peak_kb = 0;
  std::vector<std::string> lines;
  int status = 0;
};

// Starts a program and reads its output; the first "first-frame" line is timed from the start.
Run run(const std::vector<std::string>& args, const std::string& renderer) {
  Run r;
  int pipe_fd[2];
  if (pipe(pipe_fd) != 0) return r;
  auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fd[1], 1);
    close(pipe_fd[0]);
    setenv("SDL_RENDER_DRIVER", renderer.c_str(), 1);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_fd[1]);
  FILE* in = fdopen(pipe_fd[0], "r");
  char buf[512];
  while (fgets(buf, sizeof buf, in)) {
    std::string line(buf);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (r.first_frame_ms < 0 && line.rfind("first-frame", 0) == 0)
      r.first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    r.lines.push_back(line);
  }
  fclose(in);
  rusage usage{};
  wait4(pid, &r.status, 0, &usage);
  r.peak_kb = usage.ru_maxrss;
  return r;
}

void report(const char* who, const Run& r) {
  std::printf("  %-18s first frame %7.1f ms   peak resident %6.1f MiB%s\n", who, r.first_frame_ms, r.peak_kb / 1024.0,
              r.status == 0 ? "" : "   (failed)");
  for (const auto& l : r.lines) std::printf("  %-18s   %s\n", "", l.c_str());
}

double median_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int views = argc > 1 ? std::max(3, std::atoi(argv[1])) : 210;
  std::vector<std::string> renderers;
  for (int i = 2; i < argc; ++i) renderers.push_back(argv[i]);
  if (renderers.empty()) renderers = {"software", "opengl"};
  fs::path here = fs::canonical("/proc/self/exe").parent_path();
  fs::path dir = fs::temp_directory_path() / ("window-bench-" + std::to_string(getpid()));

  SDL_Init(0);
  IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
  auto t0 = Clock::now();
  make_content(dir, views);
  std::printf("content: %d views of %dx%d in %s (made in %.1f s)\n", views, kW, kH, dir.c_str(),
              std::chrono::duration<double>(Clock::now() - t0).count());

  // Decoding one full-screen picture, PNG against WebP.
  for (const char* ext : {"png", "webp"}) {
    std::vector<double> ms;
    std::uintmax_t bytes = 0;
    int n = std::min(views, 20);
    for (int i = 0; i < n; ++i) {
      fs::path f = dir / "art" / "views" / view_file(i, ext);
      bytes += fs::file_size(f);
      auto a = Clock::now();
      SDL_Surface* s = IMG_Load(f.c_str());
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
      SDL_FreeSurface(s);
    }
    std::printf("decode %-4s  median %6.1f ms a picture, %7.1f KiB a file\n", ext, median_of(ms), bytes / 1024.0 / n);
  }

  std::string picture = (dir / "art" / "views" / view_file(0, "png")).string();
  for (const auto& renderer : renderers) {
    std::printf("\nrenderer %s, window 540x960\n", renderer.c_str());
    Run bare = run({(here / "bare-sdl").string(), picture, "180"}, renderer);
    report("bare SDL2", bare);
    for (const char* ext : {"png", "webp"}) {
      Run game = run({(here / "view-walk").string(), dir.string(), std::string("views_") + ext, std::to_string(views)}, renderer);
      report((std::string("game, ") + ext).c_str(), game);
      if (bare.first_frame_ms > 0 && bare.peak_kb > 0)
        std::printf("  %-18s   ratio to bare: first frame %.2fx, peak resident %.2fx\n", "", game.first_frame_ms / bare.first_frame_ms,
                    static_cast<double>(game.peak_kb) / bare.peak_kb);
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
