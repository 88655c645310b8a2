// Headless platform: the virtual clock steps once per frame and outputs are recorded.
#include "platform/headless/headless_platform.h"

#include "platform/printable.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : options_(std::move(options)), software_frame_(options_.picture_dir) {}

std::vector<Event> HeadlessPlatform::poll_events() {
  // Ad events reach the game on the frame loop, before this frame's input.
  ads_.poll();
  std::vector<Event> out(pending_.begin(), pending_.end());
  pending_.clear();
  return out;
}

void HeadlessPlatform::end_frame() {
  // From the frame count, so that N frames are exactly N steps with no drift.
  ++frames_;
  clock_ = static_cast<double>(frames_) * options_.frame_step;
}

void HeadlessPlatform::upload_texture(int id, const RgbImage& image) {
  textures_[id] = {image.width, image.height};
  software_frame_.set_texture(id, image);
}

std::optional<RgbImage> HeadlessPlatform::capture_screen() {
  return software_frame_.draw(last_frame_, options_.screen.width, options_.screen.height);
}

void HeadlessPlatform::play_effect(const std::string& clip, float volume, int cue) {
  (void)volume;
  recorder_.add("sounds", cue);
  recorder_.add("clips", clip);
}

void HeadlessPlatform::music_play(const std::string& clip, float volume) {
  music_.playing = true;
  music_.clip = clip;
  music_.volume = volume;
  ++music_.starts;
}

int HeadlessPlatform::loop_play(const std::string& clip, float volume) {
  (void)volume;
  loops_[next_loop_] = clip;
  return next_loop_++;
}

void HeadlessPlatform::log(LogLevel level, const std::string& line) {
  (void)level;
  // Lines quote outside input (a damaged file's bytes): kept one printable line.
  recorder_.add("log", printable(line));
}

}  // namespace platform
