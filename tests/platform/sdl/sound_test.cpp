// The game's own mixing and decoding: channels and music summed at their volumes, loops
// and pauses, and sound files read whole or streamed, damaged ones refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/sdl/sound.h"
#include "platform/sdl/sound_mixer.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace sdl_test {
namespace {

using platform::sdl::MusicStream;
using platform::sdl::Sound;
using platform::sdl::SoundMixer;

// A clip whose frames are the given levels, the same on the left and the right.
Sound clip(std::vector<std::int16_t> levels) {
  Sound s;
  for (std::int16_t v : levels) s.samples.insert(s.samples.end(), {v, v});
  return s;
}

// The left channel of `frames` frames mixed.
std::vector<int> mixed(SoundMixer& m, int frames) {
  std::vector<std::int16_t> out(static_cast<size_t>(frames) * 2, 1234);
  m.mix(out.data(), frames);
  std::vector<int> left;
  for (int i = 0; i < frames; ++i) {
    EXPECT_EQ(out[static_cast<size_t>(i) * 2], out[static_cast<size_t>(i) * 2 + 1]) << "frame " << i;
    left.push_back(out[static_cast<size_t>(i) * 2]);
  }
  return left;
}

// Music of one level, read round; `frames_left` ends it early, as a damaged stream ends.
class LevelMusic : public MusicStream {
 public:
  LevelMusic(std::int16_t level, int frames_left = 1 << 30) : level_(level), left_(frames_left) {}
  int read(std::int16_t* out, int frames) override {
    int n = std::min(frames, left_);
    left_ -= n;
    std::fill(out, out + n * 2, level_);
    return n;
  }

 private:
  std::int16_t level_;
  int left_;
};

TEST(SoundMixer, SumsChannelsAtTheirVolumesAndClampsTheSum) {
  const Sound short_one = clip({1000, 1000, 1000});
  const Sound loud = clip({30000, 30000, 30000, 30000, 30000, 30000});
  const Sound mono{{7, 8, 9}, 1};
  struct Case {
    const char* what;
    std::vector<std::tuple<const Sound*, float, bool>> plays;  // on channels 0, 1, ...
    float music_volume;  // < 0: no music
    std::vector<int> expected;
  } cases[] = {
      {"an effect at half volume, then silence", {{&short_one, 0.5f, false}}, -1, {500, 500, 500, 0, 0}},
      {"a loop runs round", {{&short_one, 1, true}}, -1, {1000, 1000, 1000, 1000, 1000}},
      {"two loud sounds clamp", {{&loud, 1, false}, {&loud, 1, false}}, -1, {32767, 32767, 32767, 32767, 32767}},
      {"music under an effect", {{&short_one, 1, false}}, 0.25f, {1500, 1500, 1500, 500, 500}},
      {"volumes past the ends are clamped", {{&short_one, 7, false}}, -3, {1000, 1000, 1000, 0, 0}},
      {"music silenced", {}, 0, {0, 0, 0, 0, 0}},
      {"a mono clip on both sides", {{&mono, 1, false}}, -1, {7, 8, 9, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundMixer m;
    int channel = 0;
    for (const auto& [sound, volume, loop] : c.plays) m.play(channel++, sound, volume, loop);
    if (c.music_volume >= 0) m.set_music(std::make_unique<LevelMusic>(2000), c.music_volume);
    EXPECT_EQ(mixed(m, 5), c.expected);
  }
}

TEST(SoundMixer, AnEffectEndsItsChannelAndTheOldestGivesWay) {
  const Sound one = clip({100, 200});
  SoundMixer m;
  m.play(3, &one, 1, false);
  EXPECT_TRUE(m.playing(3));
  EXPECT_EQ(mixed(m, 1), std::vector<int>{100});
  EXPECT_TRUE(m.playing(3));
  EXPECT_EQ(mixed(m, 3), (std::vector<int>{200, 0, 0}));
  EXPECT_FALSE(m.playing(3)) << "a played effect keeps its channel";

  // Channels 0 and 1 kept for loops; effects fill 2.. and then the oldest gives way.
  for (int i = 2; i < SoundMixer::kChannels; ++i) {
    int c = m.free_or_oldest(2);
    EXPECT_EQ(c, i);
    m.play(c, &one, 1, true);
  }
  EXPECT_EQ(m.playing_count(), SoundMixer::kChannels - 2);
  EXPECT_EQ(m.free_or_oldest(2), 2);
  m.play(2, &one, 1, true);
  EXPECT_EQ(m.free_or_oldest(2), 3) << "the channel just started again is now the newest";
  m.stop(9);
  EXPECT_EQ(m.free_or_oldest(2), 9);
  m.stop(-1);
  EXPECT_EQ(m.playing_count(), 0);
  m.stop(99);  // not a channel: nothing happens
  m.play(99, &one, 1, false);
  EXPECT_EQ(m.playing_count(), 0);
}

TEST(SoundMixer, PausedItIsSilentAndEverySoundKeepsItsPlace) {
  const Sound steps = clip({1, 2, 3, 4});
  SoundMixer m;
  m.play(0, &steps, 1, false);
  EXPECT_EQ(mixed(m, 2), (std::vector<int>{1, 2}));
  m.set_paused(true);
  EXPECT_EQ(mixed(m, 3), (std::vector<int>{0, 0, 0}));
  m.set_paused(false);
  EXPECT_EQ(mixed(m, 3), (std::vector<int>{3, 4, 0}));
}

TEST(SoundMixer, MusicThatCannotBeReadOnStops) {
  SoundMixer m;
  m.set_music(std::make_unique<LevelMusic>(800, 3), 1);
  EXPECT_TRUE(m.music_playing());
  EXPECT_EQ(mixed(m, 5), (std::vector<int>{800, 800, 800, 0, 0}));
  EXPECT_FALSE(m.music_playing());
  m.set_music(std::make_unique<LevelMusic>(800), 1);
  EXPECT_TRUE(m.take_music());
  EXPECT_FALSE(m.music_playing());
}

class SoundFiles : public SdlTest {};

TEST_F(SoundFiles, ClipsAreReadAtTheMixersRateAndDamagedOnesAreRefused) {
  std::string ogg = read_file(std::filesystem::path(CONTENT_DIR) / "audio/se03.ogg");
  ASSERT_GT(ogg.size(), 400u);
  content_.file("tone.wav", wav(800, 8000, 1000));
  content_.file("short.ogg", ogg.substr(0, 200));
  content_.file("text.wav", "not a sound");
  content_.file("empty.ogg", "");
  content_.file("head.ogg", "OggS");
  struct Case {
    const char* file;
    std::size_t frames;  // 0: refused
  } cases[] = {
      {"tone.wav", 4410},  // a tenth of a second at 8000 a second, in 44100
      {"short.ogg", 0},
      {"text.wav", 0},
      {"empty.ogg", 0},
      {"head.ogg", 0},
      {"missing.ogg", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    auto sound = platform::sdl::load_sound(content_.path() / c.file, &error);
    auto music = MusicStream::open(content_.path() / c.file, &error);
    if (c.frames == 0) {
      EXPECT_FALSE(sound);
      EXPECT_FALSE(music);
      EXPECT_FALSE(error.empty());
      continue;
    }
    ASSERT_TRUE(sound) << error;
    ASSERT_TRUE(music) << error;
    EXPECT_NEAR(static_cast<double>(sound->frames()), static_cast<double>(c.frames), 8);
    EXPECT_EQ(sound->channels, 1) << "a mono clip is kept mono";
    EXPECT_EQ(sound->samples[2000], 1000);
  }
  // The game's own clips are mono Ogg Vorbis at 44100 a second.
  std::string error;
  auto sound = platform::sdl::load_sound(std::filesystem::path(CONTENT_DIR) / "audio/se03.ogg", &error);
  ASSERT_TRUE(sound) << error;
  EXPECT_NEAR(static_cast<double>(sound->frames()), 0.08 * 44100, 64);
  EXPECT_TRUE(std::any_of(sound->samples.begin(), sound->samples.end(), [](std::int16_t s) { return s != 0; }));
}

// Music at another rate is converted as it streams, with no gap at the seam: a tone of
// 441 Hz at 22050 a second (tests/fixtures/audio/tone_22050.ogg, made with
// `sox -n -r 22050 -c 1 tone_22050.ogg synth 0.5 sine 441 vol 0.5`) read well past its end.
TEST(SoundStream, MusicAtAnotherRateStreamsAtTheMixersRateWithoutAGap) {
  std::string error;
  auto stream = MusicStream::open(std::filesystem::path(FIXTURES_DIR) / "audio/tone_22050.ogg", &error);
  ASSERT_TRUE(stream) << error;
  const int frames = 44100 * 3 / 2;  // three times round
  std::vector<std::int16_t> out(static_cast<size_t>(frames) * 2);
  for (int at = 0; at < frames; at += 1000) ASSERT_EQ(stream->read(out.data() + at * 2, std::min(1000, frames - at)), std::min(1000, frames - at));
  // Every 10 ms window has the tone in it (about half scale): no silence at a seam.
  for (int from = 441; from + 441 <= frames; from += 441) {
    int peak = 0;
    for (int i = from; i < from + 441; ++i) peak = std::max(peak, std::abs(static_cast<int>(out[static_cast<size_t>(i) * 2])));
    ASSERT_GT(peak, 8000) << "quiet from frame " << from;
  }
}

}  // namespace
}  // namespace sdl_test
