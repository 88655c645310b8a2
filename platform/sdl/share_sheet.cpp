// The desktop share: a PNG in the pictures folder, never overwriting an earlier one.
#include "platform/sdl/share_sheet.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>
#include <stb/stb_image_write.h>

#include "platform/sdl/services.h"

namespace platform::sdl {

// Shares a picture file by decoding it to RGB and saving it again as a PNG in the chosen folder. A
// request enters at DesktopShareSheet::open, goes through save and read_rgb to
// ShareService::share, and the result returns the same way to be kept, announced and recorded.
// Failures travel as a result with ok = false and a notice, so open handles both outcomes on one
// path.
ShareService::ShareService(std::filesystem::path folder) : folder_(folder.empty() ? pictures_dir() : std::move(folder)) {}

ShareResult ShareService::share(const RgbImage& image, const std::string& text) {
  ShareResult r;
  // The product is taken in size_t because width * height * 3 can overflow int for large pictures.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
    r.notice = "Nothing to share: the picture is empty";
    return r;
  }
  std::error_code ec;
  // An error here is not reported on its own; if the folder is missing, the PNG write below fails
  // and gives the notice.
  std::filesystem::create_directories(folder_, ec);
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path file;
  for (int n = 0; n < 100; ++n) {
    file = folder_ / ("escape-room-" + std::string(stamp) + (n ? "-" + std::to_string(n) : "") + ".png");
    if (!std::filesystem::exists(file, ec)) break;
  }
  if (!stbi_write_png(file.c_str(), image.width, image.height, 3, image.pixels.data(), image.width * 3)) {
    r.notice = "Could not save the picture in " + folder_.string();
    return r;
  }
  // The note takes the picture's stem, so a picture ending in -1.png gets its text in -1.txt.
  if (!text.empty()) {
    std::filesystem::path note = file;
    note.replace_extension(".txt");
    std::ofstream(note) << text << "\n";
  }
  r.ok = true;
  r.file = file;
  r.notice = "Picture saved to " + file.string();
  return r;
}

namespace {

// The picture at `file` as 24-bit RGB; empty with `why` set when it cannot be read.
RgbImage read_rgb(const std::filesystem::path& file, std::string* why) {
  RgbImage image;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    *why = IMG_GetError();
    return image;
  }
  // The conversion makes a new surface, whatever the file's own format, so the loaded one can be
  // freed before the result is checked.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) {
    *why = SDL_GetError();
    return image;
  }
  image.width = rgb->w;
  image.height = rgb->h;
  image.pixels.resize(static_cast<size_t>(rgb->w) * static_cast<size_t>(rgb->h) * 3);
  SDL_LockSurface(rgb);
  const auto* rows = static_cast<const std::uint8_t*>(rgb->pixels);
  size_t row_bytes = static_cast<size_t>(rgb->w) * 3;
  // Rows are copied one at a time because SDL may pad them: a width of 5 needs 15 bytes, but the
  // pitch can be 16. RgbImage is packed, as the size check in share requires.
  for (int y = 0; y < rgb->h; ++y)
    std::copy_n(rows + static_cast<size_t>(y) * static_cast<size_t>(rgb->pitch), row_bytes,
                image.pixels.data() + static_cast<size_t>(y) * row_bytes);
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return image;
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(std::filesystem::path folder, Recorder* recorder, Notify notify)
    : service_(std::move(folder)), recorder_(recorder), notify_(std::move(notify)) {}

ShareResult DesktopShareSheet::save(const ShareRequest& request) {
  ShareResult r;
  if (request.file.empty()) {
    r.notice = "Nothing to share: no picture was handed over";
    return r;
  }
  std::string why;
  RgbImage image = read_rgb(request.file, &why);
  // A non-empty reason is the failure signal from read_rgb; the image alone does not tell why it
  // is empty.
  if (!why.empty()) {
    r.notice = "Nothing to share: cannot read " + request.file.string() + ": " + why;
    return r;
  }
  return service_.share(image, request.text);
}

void DesktopShareSheet::open(const ShareRequest& request) {
  last_ = save(request);
  if (notify_) notify_(last_.ok ? LogLevel::Info : LogLevel::Warning, last_.notice);
  // The recorder is optional; by now the picture is saved and the player told, so only the record
  // is skipped.
  if (!recorder_) return;
  nlohmann::ordered_json row = share_record(request);
  row["saved"] = last_.ok ? last_.file.string() : "";
  row["notice"] = last_.notice;
  // Dumping and parsing turns the ordered object into a plain nlohmann::json.
  recorder_->add("shares", nlohmann::json::parse(row.dump()));
}

}  // namespace platform::sdl
