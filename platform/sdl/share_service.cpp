// The desktop share: a PNG in the pictures folder, never overwriting an earlier one.
#include "platform/sdl/share_service.h"

#include <ctime>
#include <fstream>

#include <stb/stb_image_write.h>

#include "platform/sdl/services.h"

namespace platform::sdl {

// Writes an in-memory RGB picture as a PNG into a folder fixed at construction, the user's
// pictures folder standing in for an empty path. A failed check or write comes back as ok = false
// with a notice.
ShareService::ShareService(std::filesystem::path folder) : folder_(folder.empty() ? pictures_dir() : std::move(folder)) {}

ShareResult ShareService::share(const RgbImage& image, const std::string& text) {
  ShareResult r;
  // The PNG writer trusts the sizes it is given, so the buffer must hold exactly three bytes per
  // pixel: 12 for a 2x2 picture.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
    r.notice = "Nothing to share: the picture is empty";
    return r;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path file;
  // The stamp counts whole seconds; n = 0 adds no suffix, so a second picture within one second
  // ends in -1.
  for (int n = 0; n < 100; ++n) {
    file = folder_ / ("escape-room-" + std::string(stamp) + (n ? "-" + std::to_string(n) : "") + ".png");
    if (!std::filesystem::exists(file, ec)) break;
  }
  if (!stbi_write_png(file.c_str(), image.width, image.height, 3, image.pixels.data(), image.width * 3)) {
    r.notice = "Could not save the picture in " + folder_.string();
    return r;
  }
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

}  // namespace platform::sdl
