// Sharing a picture on the desktop: there is no share sheet, so the picture is saved
// into the user's pictures folder and a notice says where.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/share_sheet.h"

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

// The share sheet of the desktop: the handed-over picture is saved through a
// ShareService (as a fresh 24-bit PNG, its text beside it) and the notice saying where
// goes to `notify`. Every request is also written to the recorder's "shares" channel
// as the headless sheet writes it, with "saved" (the new file, or empty) and "notice".
class DesktopShareSheet : public ShareSheet {
 public:
  using Notify = std::function<void(LogLevel, const std::string&)>;
  // `recorder` may be null.
  DesktopShareSheet(std::filesystem::path folder, Recorder* recorder, Notify notify);
  void open(const ShareRequest& request) override;
  // What the last request came to.
  const ShareResult& last() const { return last_; }
  std::string saved_to() const override { return last_.ok ? last_.file.string() : ""; }

 private:
  ShareResult save(const ShareRequest& request);

  ShareService service_;
  Recorder* recorder_;
  Notify notify_;
  ShareResult last_;
};

}  // namespace platform::sdl
