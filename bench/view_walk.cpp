// The game's side of the window benchmark: the engine on the window platform, a scene of
// full-screen views with a button leading to the next, the next views decoded ahead.
//   view-walk CONTENT_DIR SCENE VIEWS
// Prints "first-frame" when the first frame is on screen, then the figures.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/sdl/sdl_platform.h"
#include <cstdlib>

namespace {

int g_current = 0;
int g_views = 1;

std::string view_name(int i) { return "View" + std::to_string(i); }

class BenchWalk : public engine::Component {
 public:
  void Next() {
    engine().find(view_name(g_current))->set_active(false);
    g_current = (g_current + 1) % g_views;
    engine().find(view_name(g_current))->set_active(true);
  }
  static void describe(engine::TypeBuilder<BenchWalk>& t) { t.op("Next", &BenchWalk::Next); }
};
ENGINE_COMPONENT(BenchWalk);

// The window platform, with the pictures of the next two views named as likely next
// (what the game's view navigation hands over).
class Prefetching : public platform::Platform {
 public:
  Prefetching(platform::sdl::SdlPlatform& p, std::string ext) : p_(p), ext_(std::move(ext)) {}
  platform::ScreenInfo screen() const override { return p_.screen(); }
  std::vector<platform::Event> poll_events() override { return p_.poll_events(); }
  double now() override { return p_.now(); }
  void end_frame() override { p_.end_frame(); }
  void upload_texture(int id, const platform::RgbImage& image) override { p_.upload_texture(id, image); }
  void submit(const platform::DrawList& list) override {
    platform::DrawList with = list;
    for (int k = 1; k <= 2; ++k) with.prefetch.push_back(picture((g_current + k) % g_views));
    p_.submit(with);
  }
  std::optional<platform::RgbImage> capture_screen() override { return p_.capture_screen(); }
  void play_effect(const std::string& c, float v, int cue) override { p_.play_effect(c, v, cue); }
  void music_play(const std::string& c, float v) override { p_.music_play(c, v); }
  void music_stop() override { p_.music_stop(); }
  void music_set_volume(float v) override { p_.music_set_volume(v); }
  int loop_play(const std::string& clip, float v) override { return p_.loop_play(clip, v); }
  void loop_stop(int handle) override { p_.loop_stop(handle); }
  std::filesystem::path data_dir() const override { return p_.data_dir(); }
  std::filesystem::path cache_dir() const override { return p_.cache_dir(); }
  bool reachable() const override { return p_.reachable(); }
  std::string system_language() const override { return p_.system_language(); }
  bool is_android() const override { return false; }
  void open_url(const std::string& url) override { p_.open_url(url); }
  void log(platform::LogLevel level, const std::string& line) override { p_.log(level, line); }
  void request_quit() override { p_.request_quit(); }
  bool quit_requested() const override { return p_.quit_requested(); }

  std::string picture(int i) const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "views/v%03d.%s", i, ext_.c_str());
    return buf;
  }

 private:
  platform::sdl::SdlPlatform& p_;
  std::string ext_;
};

struct Figures {
  std::vector<double> ms;
  void print(const char* what) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s median %.2f p95 %.2f max %.2f\n", what, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: view-walk CONTENT_DIR SCENE VIEWS\n");
    return 2;
  }
  std::filesystem::path content = argv[1];
  std::string scene = argv[2];
  g_views = std::max(1, std::atoi(argv[3]));
  std::string ext = scene.substr(scene.rfind('_') + 1);
  char data_template[] = "/tmp/view-walk-XXXXXX";
  std::filesystem::path data_dir = mkdtemp(data_template) ? data_template : "/tmp";

  platform::sdl::SdlOptions o;
  o.content_dir = content;
  o.data_dir = data_dir;
  std::string error;
  auto sdl = platform::sdl::SdlPlatform::create(o, &error);
  if (!sdl) {
    std::fprintf(stderr, "view-walk: %s\n", error.c_str());
    return 1;
  }
  Prefetching platform(*sdl, ext);
  engine::Engine engine(platform, content);
  if (auto why = engine.load_scene_now(scene); !why.empty()) {
    std::fprintf(stderr, "view-walk: %s\n", why.c_str());
    return 1;
  }
  engine.frame();
  std::printf("first-frame %s\n", sdl->renderer_name().c_str());
  std::fflush(stdout);

  Figures idle, tapped;
  for (int i = 0; i < 180; ++i) {
    engine.frame();
    idle.ms.push_back(sdl->last_draw_seconds() * 1000);
  }
  const auto& stats = sdl->pictures().stats();
  int on_next_frame = 0;
  for (int i = 0; i < g_views; ++i) {
    long loads = stats.loads;
    int before = g_current;
    sdl->inject({platform::EventKind::Tap, 540, 1750});
    engine.frame();
    tapped.ms.push_back(sdl->last_draw_seconds() * 1000);
    if (g_current != before && stats.loads == loads) ++on_next_frame;  // drawn from a picture decoded ahead
    for (int k = 0; k < 3; ++k) engine.frame();
  }
  idle.print("idle-frame-ms");
  tapped.print("tap-frame-ms");
  std::printf("tap-to-view on-next-frame %d of %d (decoded ahead)\n", on_next_frame, g_views);
  std::printf("picture-cache peak %.1f MB cap %.1f MB evictions %ld\n", stats.peak_bytes / 1048576.0,
              sdl->pictures().cap_bytes() / 1048576.0, stats.evictions);
  std::error_code ec;
  std::filesystem::remove_all(data_dir, ec);
  return 0;
}
