// What arrives from the server after the start: pictures, fetched as the game needs them
// (what a frame draws first, then the views the current view leads to), and sounds.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace platform::web {

class PictureFetcher : public sdl::PictureArrival {
 public:
  // `art_dir` is where pictures are read from (and fetched into); `index` lists the
  // files the server has below `url_base`, one relative path a line.
  PictureFetcher(std::filesystem::path art_dir, const std::filesystem::path& index, std::string url_base);

  bool ready(const std::string& picture, bool on_screen) override;
  void begin_frame() override { screen_waiting_ = false; }

  // The file on the server a picture name stands for (the other of .png / .webp when
  // only that one is there); empty when the server has neither.
  std::string file_for(const std::string& picture) const;
  bool indexed() const { return !files_.empty(); }

 private:
  std::filesystem::path art_dir_;
  std::string url_base_;
  std::set<std::string> files_;
  std::set<std::string> here_;  // arrived (checked once, then remembered)
  bool screen_waiting_ = false;  // this frame waits for a picture it draws
};

// For the window platform's sounds: true for a clip that has not yet arrived below
// `content_dir`. `package` lists the clips of the sound package, which comes by itself;
// `fetched` lists those fetched from the server (by their names, relative to the page)
// when they are first played: the music, too large to hold up the start.
std::function<bool(const std::string&)> clips_arriving(const std::filesystem::path& content_dir,
                                                       const std::filesystem::path& package,
                                                       const std::filesystem::path& fetched);

// True while a file that `index` lists (relative to `content_dir`, one a line) has not
// arrived: a package that comes by itself after the start, such as the large fonts.
std::function<bool()> files_arriving(const std::filesystem::path& content_dir, const std::filesystem::path& index);

}  // namespace platform::web
