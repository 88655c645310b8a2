// Seconds on the steady clock, for the figures the checker prints of its searches.
#pragma once

#include <chrono>

namespace checker {

inline double seconds_since(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace checker
