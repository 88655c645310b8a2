// Shared pieces of the window platform's tests.
#include "tests/platform/sdl/sdl_fixture.h"

#include <cstdlib>
#include <ostream>

#include <SDL.h>
#include <SDL_image.h>

namespace sdl_test {

std::ostream& operator<<(std::ostream& os, const Pixel& p) { return os << "(" << p.r << ", " << p.g << ", " << p.b << ")"; }

// Rows are packed with no padding, three bytes a pixel: in an image 540 wide, (10, 2) starts at
// byte (2 * 540 + 10) * 3 = 3270. An x past the width lands in a later row; only reading past the
// end throws.
Pixel pixel_at(const platform::RgbImage& image, int x, int y) {
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
  return {image.pixels.at(i), image.pixels.at(i + 1), image.pixels.at(i + 2)};
}

// Each channel is judged alone and the limit is inclusive: at 12, 100 matches 112 but not 113.
bool near(const Pixel& a, const Pixel& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A failed ASSERT returns from this helper only; the calling test runs on.
void write_picture(const std::filesystem::path& file, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                   std::uint8_t a) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, a == 255 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

bool hold_audio_clock() {
  // Device ids count up from 1; the mixer's device is among the first few.
  bool held = false;
  for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
      // A paused device no longer counts as playing, so a second call finds only devices started
      // since.
      SDL_PauseAudioDevice(id, 1);
      held = true;
    }
  return held;
}

std::string wav(int samples, int rate, std::int16_t level) {
  std::string out;
  // Lowest byte first, as WAV wants, whatever the host's byte order.
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto u16 = [&](std::uint16_t v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>(v >> 8); };
  out += "RIFF";
  // Counts what follows this field: 800 samples give 1636, in a file of 1644 bytes.
  u32(36 + static_cast<std::uint32_t>(samples) * 2);
  out += "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(static_cast<std::uint32_t>(rate)), u32(static_cast<std::uint32_t>(rate) * 2), u16(2), u16(16);
  out += "data";
  u32(static_cast<std::uint32_t>(samples) * 2);
  for (int i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(level));
  return out;
}

SdlTest::SdlTest() {
  // A display named by the environment (Xvfb) is used as it is; otherwise offscreen.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Overwrites any value, so a driver name left by an earlier test does not carry over.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The fields set here override the caller's; others, such as language, pass through. On failure
// the result is null and the test continues, so callers check it.
std::unique_ptr<platform::sdl::SdlPlatform> SdlTest::open(int w, int h, platform::sdl::SdlOptions options) {
  options.content_dir = content_.path();
  options.data_dir = data_.path();
  options.window_width = w;
  options.window_height = h;
  options.pace_frames = false;
  options.echo_log = false;
  options.open_links = false;
  std::string error;
  auto p = platform::sdl::SdlPlatform::create(options, &error);
  EXPECT_NE(p, nullptr) << error;
  return p;
}

}  // namespace sdl_test
