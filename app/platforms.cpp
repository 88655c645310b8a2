// Platform choice: a window unless headless was asked for or no window can be opened.
#include "app/platforms.h"

#include "game/ads/house_promos.h"
#include "platform/json_file.h"
#include "platform/sdl/sdl_platform.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/picture_fetcher.h"
#include "platform/web/share_sheet.h"
#endif

namespace app {

namespace {

// The game's texts, for what the platform draws itself; none when the file cannot be read.
// Read whole and parsed from memory: parsed from a stream, a character at a time, the
// file took a good part of the start in a browser.
nlohmann::json read_texts(const std::filesystem::path& content_dir) {
  platform::JsonFile file = platform::read_json_file(content_dir / "texts.json");
  return file.status == platform::JsonFile::Ok && file.doc.is_object() ? std::move(file.doc) : nlohmann::json::object();
}

}  // namespace

platform::sdl::SdlOptions window_options(const console::Options& options, const platform::HeadlessOptions& base,
                                        const std::filesystem::path& content_dir, const nlohmann::json& settings) {
  platform::sdl::SdlOptions so;
  so.content_dir = content_dir;
  // More canvases than the room has views is a mistake, and would overflow the byte count.
  if (auto views = settings.find("picture_cache_views"); views != settings.end() && views->is_number() &&
                                                          views->get<double>() > 0 && views->get<double>() <= 1000)
    so.picture_cache_views = views->get<double>();
  so.house_ads = game::house_ads(settings, read_texts(content_dir));
  so.process_ends_with_it = true;
  so.audio_in_background = true;
  if (options.data_dir) so.data_dir = base.data_dir;  // else SDL's preference folder
  so.language = options.language;
  so.fallback_language = base.language;
  if (options.offline) so.reachable = false;
  so.android = base.android;
  if (options.size) {
    so.window_width = options.size->first;
    so.window_height = options.size->second;
  }
  if (options.safe_area) {
    const auto& s = *options.safe_area;
    so.safe_area = platform::RectPx{s[0], s[1], s[2], s[3]};
  }
#ifdef __EMSCRIPTEN__
  // The page paces frames and has no threads; pictures arrive from the server as needed.
  so.pace_frames = false;
  so.audio_in_background = false;  // no threads
  so.audio_after_first_frame = true;  // and no sound before the first tap
  so.prefetching = platform::sdl::Prefetching::PerFrame;
  so.arrival = std::make_shared<platform::web::PictureFetcher>(content_dir / "art", content_dir / "art-index.txt", "art/");
  so.fonts_arriving = platform::web::files_arriving(content_dir, content_dir / "fonts-arriving.txt");
  so.clip_arriving = platform::web::clips_arriving(content_dir, content_dir / "audio-index.txt",
                                                   content_dir / "audio-fetched.txt");
  so.make_share_sheet = [](platform::Recorder* recorder, platform::sdl::DesktopShareSheet::Notify notify) {
    return std::make_unique<platform::web::WebShareSheet>(recorder, std::move(notify));
  };
#endif
  return so;
}

RunningPlatform make_platform(const console::Options& options, const platform::HeadlessOptions& base,
                              const std::filesystem::path& content_dir, const nlohmann::json& settings,
                              std::string* error) {
  (void)error;
  RunningPlatform out;
  if (!options.headless) {
    platform::sdl::SdlOptions so = window_options(options, base, content_dir, settings);
    std::string why;
    if (auto window = platform::sdl::SdlPlatform::create(so, &why)) {
      out.platform = window.get();
      out.automation = window.get();
      out.owner = std::move(window);
      out.windowed = true;
      return out;
    }
    out.no_window = why;
  }
  auto headless = std::make_unique<platform::HeadlessPlatform>(base);
  out.platform = headless.get();
  out.automation = headless.get();
  out.owner = std::move(headless);
  return out;
}

}  // namespace app
