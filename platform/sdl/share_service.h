// Sharing a picture on the desktop: there is no share sheet, so the picture is saved
// into the user's pictures folder and a notice says where.
#pragma once

#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace platform::sdl {

struct ShareResult {
  bool ok = false;
  std::filesystem::path file;  // where the picture went
  std::string notice;          // one line for the player
};

class ShareService {
 public:
  // `folder` defaults to the user's pictures folder.
  explicit ShareService(std::filesystem::path folder = {});
  // Saves `image` as a 24-bit RGB PNG named after the time; `text` goes beside it.
  ShareResult share(const RgbImage& image, const std::string& text);

 private:
  std::filesystem::path folder_;
};

}  // namespace platform::sdl
