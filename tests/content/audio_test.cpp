// The game's sound files, decoded as the window build plays them: every clip a scene names
// is there and decodes, nothing clips, effects sit at one loudness, and loops join cleanly.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/sdl/audio.h"
#include "platform/sdl/sound.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kRate = 44100;

// Stereo samples as the mixer plays them, scaled to -1..1.
struct Clip {
  std::vector<float> left, right;
  size_t size() const { return left.size(); }
  double seconds() const { return static_cast<double>(size()) / kRate; }
};

double db(double x) { return 20 * std::log10(std::max(x, 1e-12)); }

double rms(const Clip& c, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += 0.5 * (c.left[i] * c.left[i] + c.right[i] * c.right[i]);
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// The RMS of the loudest 0.4 s: how loud an effect sounds, whatever the length of its tail.
double loudness(const Clip& c) {
  size_t n = std::min(c.size(), static_cast<size_t>(0.4 * kRate));
  double best = 0;
  for (size_t from = 0; from + n <= c.size(); from += n / 8 ? n / 8 : 1) best = std::max(best, rms(c, from, from + n));
  return best;
}

struct Seam {
  double jump_over_largest_step;  // > 1: a step at the seam larger than any in the clip: a click
  double end_over_body;           // RMS of the last 50 ms against the whole clip: near 0 is a gap
  double start_over_body;         // the same for the first 50 ms; far above 1 is a bump
};

// How the clip's end runs into its start when it repeats.
Seam seam(const Clip& c) {
  double largest = 1e-9;
  for (size_t i = 1; i < c.size(); ++i)
    largest = std::max({largest, std::abs(static_cast<double>(c.left[i] - c.left[i - 1])),
                        std::abs(static_cast<double>(c.right[i] - c.right[i - 1]))});
  double jump = std::max(std::abs(static_cast<double>(c.left.front() - c.left.back())),
                         std::abs(static_cast<double>(c.right.front() - c.right.back())));
  size_t n = std::min(c.size() / 2, static_cast<size_t>(0.05 * kRate));
  double body = std::max(rms(c, 0, c.size()), 1e-12);
  return {jump / largest, rms(c, c.size() - n, c.size()) / body, rms(c, 0, n) / body};
}

bool seam_is_clean(const Seam& s) {
  auto level_ok = [](double r) { return r > 0.3 && r < 3.0; };
  return s.jump_over_largest_step <= 1.0 && level_ok(s.end_over_body) && level_ok(s.start_over_body);
}

// What the scenes ask for: every clip they name, and whether a source plays it in a loop.
std::map<std::string, bool> clips_in_scenes() {
  std::map<std::string, bool> clips;
  std::function<void(const json&)> walk = [&](const json& j) {
    if (j.is_object()) {
      if (j.contains("clip")) {
        bool loop = j.value("loop", false);
        for (const json& c : j["clip"].is_array() ? j["clip"] : json::array({j["clip"]}))
          clips[c.get<std::string>()] |= loop;
      }
      for (const auto& [key, value] : j.items()) walk(value);
    } else if (j.is_array()) {
      for (const json& v : j) walk(v);
    }
  };
  for (const auto& entry : fs::directory_iterator(fs::path(CONTENT_DIR) / "scenes")) {
    std::ifstream in(entry.path());
    walk(json::parse(in));
  }
  return clips;
}

class AudioFiles : public ::testing::Test {
 protected:
  AudioFiles() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio_ = std::make_unique<platform::sdl::Audio>(CONTENT_DIR, [this](const std::string& l) { log_.push_back(l); });
  }

  // Decoded as the game decodes an effect, so the samples are those it would play.
  Clip decode(const std::string& clip) {
    static_assert(platform::sdl::kSoundRate == kRate && platform::sdl::kSoundChannels == 2);
    Clip c;
    std::string error;
    auto sound = platform::sdl::load_sound(fs::path(CONTENT_DIR) / clip, &error);
    EXPECT_TRUE(sound) << clip << ": " << error;
    if (!sound) return c;
    const size_t step = static_cast<size_t>(sound->channels);  // a mono clip is heard on both sides
    for (size_t i = 0; i + step - 1 < sound->samples.size(); i += step) {
      c.left.push_back(sound->samples[i] / 32768.0f);
      c.right.push_back(sound->samples[i + step - 1] / 32768.0f);
    }
    return c;
  }

  std::vector<std::string> log_;
  std::unique_ptr<platform::sdl::Audio> audio_;
};

TEST_F(AudioFiles, EveryClipTheScenesNameIsThereAndEveryFileIsUsed) {
  auto clips = clips_in_scenes();
  ASSERT_GE(clips.size(), 28u);
  for (int n = 0; n < 28; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "audio/se%02d.ogg", n);
    EXPECT_TRUE(clips.count(name)) << "effect " << n << " is not in the clip list";
  }
  for (const auto& [clip, loop] : clips) EXPECT_TRUE(fs::is_regular_file(fs::path(CONTENT_DIR) / clip)) << clip;
  for (const auto& entry : fs::directory_iterator(fs::path(CONTENT_DIR) / "audio"))
    EXPECT_TRUE(clips.count("audio/" + entry.path().filename().string())) << entry.path() << " is not played by any scene";
}

TEST_F(AudioFiles, TheWindowBuildPlaysEveryClip) {
  ASSERT_TRUE(audio_->has_device());
  for (const auto& [clip, loop] : clips_in_scenes()) {
    if (loop) {
      audio_->music_play(clip, 0.5f);
      EXPECT_TRUE(audio_->music_playing()) << clip;
      audio_->music_stop();
    } else {
      audio_->play_effect(clip, 0.5f);
    }
  }
  EXPECT_EQ(log_, std::vector<std::string>{});
}

TEST_F(AudioFiles, LevelsLengthsAndLoopSeams) {
  ASSERT_TRUE(audio_->has_device());
  std::vector<double> effect_levels;
  for (const auto& [clip, loop] : clips_in_scenes()) {
    SCOPED_TRACE(clip);
    Clip c = decode(clip);
    ASSERT_GT(c.size(), 0u);
    size_t clipped = 0;
    for (size_t i = 0; i < c.size(); ++i) clipped += std::abs(c.left[i]) >= 0.999f || std::abs(c.right[i]) >= 0.999f;
    EXPECT_EQ(clipped, 0u) << "samples at full scale";
    bool music = clip.find("music_") != std::string::npos;
    if (music) {
      EXPECT_GE(c.seconds(), 15.0);
      EXPECT_NEAR(db(rms(c, 0, c.size())), -20, 2) << "music level";
    } else if (!loop) {
      EXPECT_GE(c.seconds(), 0.03);
      EXPECT_LE(c.seconds(), 3.0) << "an effect answers a tap; it does not linger";
      effect_levels.push_back(db(loudness(c)));
      EXPECT_GE(effect_levels.back(), -28.0);
      EXPECT_LE(effect_levels.back(), -12.0);
    }
    if (loop) {
      Seam s = seam(c);
      EXPECT_TRUE(seam_is_clean(s)) << "seam jump " << s.jump_over_largest_step << " x the largest step; RMS of its end "
                                    << s.end_over_body << " and start " << s.start_over_body << " x the body";
    }
  }
  ASSERT_FALSE(effect_levels.empty());
  auto [quiet, loud] = std::minmax_element(effect_levels.begin(), effect_levels.end());
  EXPECT_LE(*loud - *quiet, 12.0) << "effects spread from " << *quiet << " to " << *loud << " dBFS";
}

// Music streamed as it plays is the clip decoded whole, and past its end it runs on with
// the clip's start again, sample for sample: a loop neither drops nor repeats a sample.
TEST_F(AudioFiles, StreamedMusicIsTheWholeClipAndLoopsSampleForSample) {
  for (const auto& [clip, loop] : clips_in_scenes()) {
    if (!loop || clip.find("music_") == std::string::npos) continue;
    SCOPED_TRACE(clip);
    std::string error;
    auto whole = platform::sdl::load_sound(fs::path(CONTENT_DIR) / clip, &error);
    ASSERT_TRUE(whole) << error;
    ASSERT_EQ(whole->channels, 2) << "the music is stereo";
    auto stream = platform::sdl::MusicStream::open(fs::path(CONTENT_DIR) / clip, &error);
    ASSERT_TRUE(stream) << error;
    const size_t frames = whole->frames(), past = 3000;  // the read crosses the seam mid-block
    std::vector<std::int16_t> played((frames + past) * 2);
    size_t at = 0;
    while (at < frames + past) {
      int want = static_cast<int>(std::min<size_t>(1024, frames + past - at));
      ASSERT_EQ(stream->read(played.data() + at * 2, want), want);
      at += static_cast<size_t>(want);
    }
    size_t first_difference = 0;
    while (first_difference < frames * 2 && played[first_difference] == whole->samples[first_difference]) ++first_difference;
    EXPECT_EQ(first_difference, frames * 2) << "the stream strays from the clip at sample " << first_difference / 2;
    EXPECT_TRUE(std::equal(played.begin() + static_cast<std::ptrdiff_t>(frames * 2), played.end(), whole->samples.begin()))
        << "after the seam the stream is not the clip's start";
  }
}

// The seam measure itself, on loops made to order: it passes a whole number of cycles and
// fails a cut mid-cycle (a click) and a loop that ends in silence (a gap).
TEST(LoopSeam, TellsACleanLoopFromAClickAndAGap) {
  auto sine = [](double hz, double seconds, double silent_tail) {
    Clip c;
    size_t n = static_cast<size_t>(seconds * kRate), quiet = static_cast<size_t>(silent_tail * kRate);
    for (size_t i = 0; i < n; ++i) {
      float v = i + quiet >= n ? 0.0f : static_cast<float>(0.5 * std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate));
      c.left.push_back(v), c.right.push_back(v);
    }
    return c;
  };
  struct Case {
    const char* what;
    Clip clip;
    bool clean;
  } cases[] = {
      {"441 Hz over exactly 1 s", sine(441, 1.0, 0), true},
      {"cut a quarter cycle early", sine(441, 1.0 - 0.25 / 441, 0), false},
      {"a tenth of a second of silence at the end", sine(441, 1.0, 0.1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(seam_is_clean(seam(c.clip)), c.clean) << c.what;
}

}  // namespace
