// PNG encoding of 24-bit RGB pictures (screenshots, shared captures).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace engine {

std::vector<std::uint8_t> encode_png(const platform::RgbImage& image);
// Writes atomically (temp file, then rename); empty on success, else the reason.
std::string write_png(const std::filesystem::path& file, const platform::RgbImage& image);

}  // namespace engine
