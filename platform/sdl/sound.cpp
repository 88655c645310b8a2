// Ogg Vorbis through stb_vorbis, WAV through SDL; both brought to the mixer's rate and
// layout by SDL's converter.
#include "platform/sdl/sound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <SDL.h>

// The decoder's code is in Debian's stb library, linked with the program; the web build
// compiles it in (platform/sdl/vorbis_code.cpp).
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace platform::sdl {

namespace {

// Decodes sound files into 16-bit samples at the mixer's rate, either whole or as an endless
// stream. load_sound() reads the file into memory and picks a decoder by its first bytes; both
// decoders pass their samples through converted(), which caps the length. MusicStream::open()
// makes the same choice, but an Ogg file stays open and is decoded in read(), while a WAV goes
// through load_sound() and is played from memory. Failures come back as nullopt or null, with a
// reason written when `error` is not null.
constexpr int kFrameBytes = kSoundChannels * static_cast<int>(sizeof(std::int16_t));
// A clip is decoded whole; past this it is refused rather than filling the memory.
constexpr std::size_t kLongestClipSeconds = 60 * 5;
// 300 seconds at 44100 frames each come to 13,230,000 frames, counted after conversion; in stereo
// that is about 53 MB.
constexpr std::size_t kLongestClipFrames = kLongestClipSeconds * kSoundRate;

bool is_ogg(const std::string& bytes) { return bytes.compare(0, 4, "OggS") == 0; }

std::string vorbis_error(int code) {
  return code == VORBIS_outofmem ? "out of memory decoding it" : "not an Ogg Vorbis stream it can read (error " + std::to_string(code) + ")";
}

// The converter from a source's format to the mixer's.
SDL_AudioStream* converter(SDL_AudioFormat format, int channels, int rate, std::string* error) {
  SDL_AudioStream* s = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, kSoundChannels, kSoundRate);
  if (!s && error) *error = std::string("cannot convert its samples: ") + SDL_GetError();
  return s;
}

std::optional<Sound> converted(const void* data, std::size_t bytes, SDL_AudioFormat format, int channels, int rate,
                               std::string* error) {
  // Checked first because the channel count and the rate become divisors below, and the channel
  // count is narrowed to a Uint8.
  if (channels < 1 || channels > 8 || rate <= 0) {
    if (error) *error = "a sound of " + std::to_string(channels) + " channels at " + std::to_string(rate) + " a second";
    return std::nullopt;
  }
  std::size_t in_frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  // The length is worked out before anything is allocated. One second of mono 16-bit sound at
  // 22050 is 44100 bytes, or 22050 frames of 2 bytes, and gives 22050 * 44100 / 22050 = 44100
  // frames.
  std::size_t frames_out = bytes / in_frame * static_cast<std::size_t>(kSoundRate) / static_cast<std::size_t>(rate);
  if (frames_out > kLongestClipFrames) {
    if (error) *error = "longer than five minutes, too long to hold decoded";
    return std::nullopt;
  }
  // Whole clips go through the one-shot converter, which reads its input to the end.
  const int kept_channels = channels == 1 ? 1 : kSoundChannels;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, static_cast<Uint8>(kept_channels),
                        kSoundRate) < 0) {
    if (error) *error = std::string("cannot convert its samples: ") + SDL_GetError();
    return std::nullopt;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate step, len_mult
  // times the input.
  std::vector<Uint8> buffer(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(buffer.data(), data, bytes);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    if (error) *error = std::string("cannot convert its samples: ") + SDL_GetError();
    return std::nullopt;
  }
  // When nothing had to change, SDL_ConvertAudio() was not run and len_cvt holds no result, so the
  // input size stands.
  std::size_t out_bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
  Sound sound;
  sound.channels = kept_channels;
  const std::size_t frame_bytes = sizeof(std::int16_t) * static_cast<std::size_t>(kept_channels);
  // Dividing first drops an incomplete frame at the end: 10 bytes of stereo give 2 frames, so 4
  // samples.
  sound.samples.resize(out_bytes / frame_bytes * static_cast<std::size_t>(kept_channels));
  std::memcpy(sound.samples.data(), buffer.data(), sound.samples.size() * sizeof(std::int16_t));
  return sound;
}

std::optional<Sound> decode_ogg(const std::string& bytes, std::string* error) {
  int error_code = 0;
  stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                         &error_code, nullptr);
  if (!v) {
    if (error) *error = vorbis_error(error_code);
    return std::nullopt;
  }
  stb_vorbis_info info = stb_vorbis_get_info(v);
  std::vector<std::int16_t> pcm;
  std::vector<std::int16_t> block(4096 * static_cast<std::size_t>(info.channels));
  bool too_long = false;
  for (;;) {
    // The decoder is told the room in shorts but returns frames, hence the multiplication by the
    // channel count when the block is appended.
    int frames = stb_vorbis_get_samples_short_interleaved(v, info.channels, block.data(), static_cast<int>(block.size()));
    if (frames <= 0) break;
    pcm.insert(pcm.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames) * info.channels);
    // Tested inside the loop at the source's own rate, so decoding a long file stops within a
    // block of the limit: at 48000 that is 14,400,000 frames.
    if (pcm.size() / static_cast<std::size_t>(info.channels) > kLongestClipSeconds * info.sample_rate) {
      too_long = true;
      break;
    }
  }
  stb_vorbis_close(v);
  if (too_long) {
    if (error) *error = "longer than five minutes, too long to hold decoded";
    return std::nullopt;
  }
  if (pcm.empty()) {
    if (error) *error = "an Ogg Vorbis stream with no sound in it";
    return std::nullopt;
  }
  return converted(pcm.data(), pcm.size() * sizeof(std::int16_t), AUDIO_S16SYS, info.channels,
                   static_cast<int>(info.sample_rate), error);
}

std::optional<Sound> decode_wav(const std::string& bytes, std::string* error) {
  SDL_AudioSpec wav_format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close the RWops on success and failure alike; it reads straight from `bytes`,
  // without a copy.
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &wav_format, &data, &length)) {
    if (error) *error = SDL_GetError();
    return std::nullopt;
  }
  auto sound = converted(data, length, wav_format.format, wav_format.channels, wav_format.freq, error);
  // converted() has copied the samples by now, so SDL's buffer can go whether or not it succeeded.
  SDL_FreeWAV(data);
  return sound;
}

std::optional<std::string> read_file(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reading through istreambuf_iterator leaves the stream's state alone, so a failure seen here
  // comes from opening the file.
  if (!in && !in.eof()) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  if (bytes.empty()) {
    if (error) *error = "an empty file";
    return std::nullopt;
  }
  return bytes;
}

// An Ogg Vorbis file read from the disk a page at a time.
class VorbisStream : public MusicStream {
 public:
  // Takes ownership of both handles; the destructor closes them.
  VorbisStream(stb_vorbis* v, SDL_AudioStream* convert) : v_(v), convert_(convert) {}
  ~VorbisStream() override {
    stb_vorbis_close(v_);
    if (convert_) SDL_FreeAudioStream(convert_);
  }

  int read(std::int16_t* out, int frames) override {
    int done = 0;
    bool rewound = false;  // and nothing decoded since: an empty or broken stream
    while (done < frames) {
      int got = 0;
      if (!convert_) {
        got = stb_vorbis_get_samples_short_interleaved(v_, kSoundChannels, out + done * kSoundChannels,
                                                       (frames - done) * kSoundChannels);
      } else {
        // Samples left from an earlier block go out first. Only when there are none is another
        // block decoded, and the loop then comes back here to collect it; at 48000, a block of
        // 1024 frames yields about 940.
        got = SDL_AudioStreamGet(convert_, out + done * kSoundChannels, (frames - done) * kFrameBytes) / kFrameBytes;
        if (got <= 0) {
          // The converter is never flushed, so the samples on either side of the seam
          // are converted together as one run.
          std::int16_t block[1024 * kSoundChannels];
          int decoded = stb_vorbis_get_samples_short_interleaved(v_, kSoundChannels, block, 1024 * kSoundChannels);
          if (decoded > 0) {
            SDL_AudioStreamPut(convert_, block, decoded * kFrameBytes);
            rewound = false;
            continue;
          }
          got = 0;
        }
      }
      if (got > 0) {
        done += got;
        rewound = false;
        continue;
      }
      // The end of the file leads to a rewind and another try. With 300 frames left and 512
      // wanted, the first pass gives 300, the next none, and after the seek 212 come from the
      // start. A second empty pass in a row ends the loop, which would otherwise spin for ever.
      if (rewound || !stb_vorbis_seek_start(v_)) break;
      rewound = true;
    }
    return done;
  }

 private:
  stb_vorbis* v_;
  SDL_AudioStream* convert_;  // null when the file is at the mixer's rate already
};

// A clip read whole, played round.
class WholeStream : public MusicStream {
 public:
  explicit WholeStream(Sound sound) : sound_(std::move(sound)) {}
  int read(std::int16_t* out, int frames) override {
    const std::size_t total = sound_.frames();
    // An empty clip has no sample to index, and returning 0 frames makes the mixer drop the music.
    if (total == 0) return 0;
    for (int i = 0; i < frames; ++i) {
      // For a mono clip c % channels is 0 both times, so its one sample goes to both sides; for
      // stereo it is 0, then 1.
      for (int c = 0; c < kSoundChannels; ++c)
        out[i * kSoundChannels + c] = sound_.samples[at_ * static_cast<std::size_t>(sound_.channels) +
                                                     static_cast<std::size_t>(c % sound_.channels)];
      if (++at_ == total) at_ = 0;
    }
    return frames;
  }

 private:
  Sound sound_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<Sound> load_sound(const std::filesystem::path& file, std::string* error) {
  auto bytes = read_file(file, error);
  if (!bytes) return std::nullopt;
  return is_ogg(*bytes) ? decode_ogg(*bytes, error) : decode_wav(*bytes, error);
}

std::unique_ptr<MusicStream> MusicStream::open(const std::filesystem::path& file, std::string* error) {
  char head[4] = {};
  {
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head, sizeof head)) {
      if (error) *error = in.is_open() || std::filesystem::exists(file) ? "too short to be a sound" : "cannot read " + file.string();
      return nullptr;
    }
  }
  if (!is_ogg(std::string(head, sizeof head))) {
    // The five-minute limit of load_sound() therefore holds for WAV music, but not for Ogg music,
    // which is never held whole.
    auto sound = load_sound(file, error);
    if (!sound) return nullptr;
    return std::make_unique<WholeStream>(std::move(*sound));
  }
  int error_code = 0;
  stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error_code, nullptr);
  if (!v) {
    if (error) *error = vorbis_error(error_code);
    return nullptr;
  }
  stb_vorbis_info info = stb_vorbis_get_info(v);
  SDL_AudioStream* convert = nullptr;
  if (static_cast<int>(info.sample_rate) != kSoundRate) {
    // Channels are mixed to stereo by the decoder; only the rate is left to convert.
    convert = converter(AUDIO_S16SYS, kSoundChannels, static_cast<int>(info.sample_rate), error);
    if (!convert) {
      // No VorbisStream owns the decoder yet, so it is closed by hand.
      stb_vorbis_close(v);
      return nullptr;
    }
  }
  return std::make_unique<VorbisStream>(v, convert);
}

}  // namespace platform::sdl
