// Seeded random play for the long runs: what a restless player does next, as a console
// line or a number of frames to wait.
#pragma once

#include <random>
#include <string>

#include "engine/engine.h"

namespace long_runs {

struct PlayEvent {
  std::string line;     // a console line; empty for a wait
  int wait_frames = 0;  // frames to run one by one
  bool tap = false;
};

class RandomPlay {
 public:
  explicit RandomPlay(unsigned seed) : rng_(seed) {}

  // Taps on a random reachable button, taps anywhere, waits of a few frames, the back
  // and Escape keys, pause (the caller resumes at once).
  PlayEvent next(const engine::Engine& engine) {
    int roll = pick(100);
    if (roll < 45) {
      auto buttons = engine.tappable_objects();
      if (buttons.empty()) return {"", 1, false};
      return {"tap " + buttons[static_cast<size_t>(pick(static_cast<int>(buttons.size())))]->path(), 0, true};
    }
    if (roll < 60) {
      std::string y = std::to_string(pick(1920));  // drawn before x, as the first runs did
      return {"tapxy " + std::to_string(pick(1080)) + " " + y, 0, true};
    }
    if (roll < 90) return {"", 1 + pick(30), false};
    if (roll < 94) return {"key back", 0, false};
    if (roll < 97) return {"key escape", 0, false};
    return {"pause", 0, false};
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::mt19937 rng_;
};

}  // namespace long_runs
