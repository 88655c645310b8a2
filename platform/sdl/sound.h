// Sound files read into what the mixer plays: 16-bit samples at 44100 frames a second, a
// clip decoded whole (mono or stereo), music decoded to stereo a block at a time as it plays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdl {

constexpr int kSoundRate = 44100;
constexpr int kSoundChannels = 2;

// A whole clip at the mixer's rate: mono, or left and right interleaved. A mono clip is
// kept as it is (half the memory) and heard on both sides.
struct Sound {
  std::vector<std::int16_t> samples;
  int channels = kSoundChannels;
  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// An Ogg Vorbis file, or a WAV (what SDL reads), told apart by their first bytes. Nullopt,
// with the reason in `error`, for a file that is missing, damaged or of another kind.
std::optional<Sound> load_sound(const std::filesystem::path& file, std::string* error);

// Music that plays over and over: the end runs straight into the start, sample for sample.
class MusicStream {
 public:
  // An Ogg Vorbis file is decoded as it plays (a minute of music decoded whole would be
  // 10 MB); a WAV is read whole.
  static std::unique_ptr<MusicStream> open(const std::filesystem::path& file, std::string* error);
  virtual ~MusicStream() = default;
  // Fills up to `frames` frames and says how many it filled: fewer only when the stream
  // cannot be read on (damaged past its start, or empty).
  virtual int read(std::int16_t* out, int frames) = 0;
};

}  // namespace platform::sdl
