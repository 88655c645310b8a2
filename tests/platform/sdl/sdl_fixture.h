// A window platform on SDL's offscreen driver (or the display the environment names),
// silent audio, and a content folder of pictures made by the test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdl/sdl_platform.h"
#include "tests/support/test_game.h"

namespace sdl_test {

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pixel& p);

Pixel pixel_at(const platform::RgbImage& image, int x, int y);
bool near(const Pixel& a, const Pixel& b, int tolerance = 12);

// A PNG of one colour (with alpha when `a` < 255), written with SDL_image.
void write_picture(const std::filesystem::path& file, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                   std::uint8_t a = 255);

// Stops the clock of every open audio device: the mixer is served no more, so what plays
// keeps playing until it is stopped, however slowly or quickly the machine runs. False
// when no device was playing.
bool hold_audio_clock();

// A WAV of 16-bit mono at `rate` samples a second, every sample `level` (silent by default).
std::string wav(int samples, int rate = 8000, std::int16_t level = 0);

class SdlTest : public ::testing::Test {
 protected:
  SdlTest();
  // A platform over `content_` with a window of w x h.
  std::unique_ptr<platform::sdl::SdlPlatform> open(int w, int h, platform::sdl::SdlOptions options = {});
  std::filesystem::path art() const { return content_.path() / "art"; }

  testing_support::FixtureContent content_;
  testing_support::TempDir data_;
};

// A whole file's bytes, and a big-endian 32-bit number in them (PNG headers).
inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint32_t be32(const std::string& s, size_t at) {
  auto b = [&](size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

}  // namespace sdl_test
