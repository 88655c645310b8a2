// PNG encoding through stb_image_write.
#include "engine/png.h"

#include <fstream>

#include <stb/stb_image_write.h>

namespace engine {

// Turns a picture of three bytes per pixel into PNG bytes in memory, and can put them in a file.
// Encoding comes first, and an empty result means the sizes did not fit the pixel data or the
// encoder gave nothing, so no file is touched then.
std::vector<std::uint8_t> encode_png(const platform::RgbImage& image) {
  std::vector<std::uint8_t> out;
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
    return out;
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    auto* p = static_cast<std::uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size);
  };
  stbi_write_png_to_func(sink, &out, image.width, image.height, 3, image.pixels.data(), image.width * 3);
  return out;
}

std::string write_png(const std::filesystem::path& file, const platform::RgbImage& image) {
  auto bytes = encode_png(image);
  if (bytes.empty()) return "nothing to encode";
  auto tmp = file;
  // The temp file sits beside the target, so the rename stays within one folder and readers never
  // meet a half-written picture.
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot open " + tmp.string();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return "cannot write " + tmp.string();
  }
  // The block above has ended, so the stream is closed before the file is renamed.
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return "cannot replace " + file.string();
  }
  return "";
}

}  // namespace engine
