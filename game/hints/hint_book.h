// The hints the game knows: per set of progress flags and view the next step toward the
// nearest ending (content/hint_steps.json, written by the completability checker) and
// each step's texts in three levels and four languages (content/hints.json).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/state/flags.h"

namespace game {

inline constexpr int kHintLevels = 3;  // a nudge, a pointer, the answer

class HintBook {
 public:
  // Reads both files from `content_dir`; a missing or damaged one leaves the book empty,
  // with the reason in error().
  static std::shared_ptr<const HintBook> load(const std::filesystem::path& content_dir);

  bool empty() const { return sets_.empty(); }
  const std::string& error() const { return error_; }
  // The step to hint at for these progress flags with this view shown (under a close-up,
  // the view under it): the set's usual step, or the one named at that view. Empty when
  // the set is not in the table.
  template <class Flags>
  std::string step(const Flags& flags, int view) const {
    std::uint64_t key = 0;
    for (size_t b = 0; b < key_flags_.size(); ++b)
      if (flags.at(key_flags_[b])) key |= 1ULL << b;
    return step_for(key, view);
  }
  // The step's text at a level (0..2) in a language code ("en", "ja", "ko", "zh-Hant"),
  // English where the language has none; empty when the step has no text.
  const std::string& text(const std::string& step, const std::string& language, int level) const;

 private:
  struct Named {
    std::uint16_t step = 0;
    std::vector<int> at;  // views, sorted; none for the usual step
  };
  std::string step_for(std::uint64_t key, int at) const;

  std::vector<size_t> key_flags_;
  std::vector<std::string> steps_;
  std::unordered_map<std::uint64_t, std::vector<Named>> sets_;  // the usual step first
  // step -> language -> three levels
  std::unordered_map<std::string, std::unordered_map<std::string, std::vector<std::string>>> texts_;
  std::string error_;
};

}  // namespace game
