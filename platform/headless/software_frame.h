// A software drawing of a draw list: rectangles and pictures, nearest-neighbour, with
// clip rectangles, tints and rotation; text is not drawn. Lets a headless run capture
// its screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/platform.h"

namespace platform {

class SoftwareFrame {
 public:
  // Pictures are read from `picture_dir` (the content's art folder); empty: sprites
  // with a picture are not drawn.
  explicit SoftwareFrame(std::filesystem::path picture_dir = {});

  void set_texture(int id, const RgbImage& image) { textures_[id] = image; }
  // The list drawn on a black screen of width x height pixels, the reference canvas
  // letterboxed into it; screen-space items are drawn in pixels.
  RgbImage draw(const DrawList& list, int width, int height);

  // Pictures that could not be read, by name (each reported once).
  const std::vector<std::string>& missing_pictures() const { return missing_; }

 private:
  struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
  };
  const Picture* picture(const std::string& name);
  void draw_item(RgbImage& out, const DrawItem& item, float scale, float ox, float oy);

  std::filesystem::path picture_dir_;
  std::map<std::string, Picture> pictures_;
  std::map<int, RgbImage> textures_;
  std::vector<std::string> missing_;
};

}  // namespace platform
