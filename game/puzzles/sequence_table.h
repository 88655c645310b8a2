// The two scripted room sequences: what starts them, the flag that lets each play once
// per game, the views they show and when they end.
#pragma once

#include <iterator>
#include <string_view>

#include "game/state/flags.h"

namespace game::puzzles {

struct SequenceRow {
  std::string_view type;     // the component class
  std::string_view trigger;  // its public operation that starts the sequence
  Flag played;               // set at the start; once set the trigger only plays kReplaySound
  int start_view;
  int start_sounds[2];       // played one after the other when it starts
  int end_view;              // shown by the last timed step
  float end_seconds;         // when the last timed step runs, counted from the tap
};

inline constexpr int kReplaySound = 7;

inline constexpr SequenceRow kSequences[] = {
    {"VeskAmime1", "Anime1", Flag::Anime1Done, 52, {7, 17}, 51, 6.0f},
    {"VeskAmime2", "Anime2", Flag::Anime2Done, 58, {7, 19}, 59, 8.0f},
};
inline constexpr int kSequenceCount = static_cast<int>(std::size(kSequences));

// The ladder of the second sequence: where it slides to, when, and for how long. The scene
// builder (tools/scenes/parts/puzzles.py) reads kLadderX and kLadderY from this file.
inline constexpr float kLadderStartSeconds = 3.0f;
inline constexpr float kLadderSeconds = 6.5f;
inline constexpr float kLadderX = 0.0f, kLadderY = 525.0f;

}  // namespace game::puzzles
