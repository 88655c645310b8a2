// Numbers read from files and scripts, converted to the program's types only when they fit.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine {

// Whether `v` converts to T without overflow: finite, and for an integer type whole
// and within its range.
template <class T>
bool fits(double v) {
  if (!std::isfinite(v)) return false;
  if constexpr (std::is_floating_point_v<T>) {
    return std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max());
  } else {
    // The bounds are powers of two, exact as doubles: [lowest, max + 1).
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
    constexpr double past_max = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
    return v == std::floor(v) && v >= lowest && v < past_max;
  }
}

// A JSON number as T, or nullopt when it is not a number or does not fit. An integer
// type takes integers only (2.0 too, as it is whole).
template <class T>
std::optional<T> json_number(const nlohmann::json& v) {
  if (!v.is_number()) return std::nullopt;
  if constexpr (std::is_integral_v<T>) {
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
      return static_cast<T>(u);
    }
    if (v.is_number_integer()) {
      auto i = v.get<std::int64_t>();
      if (i < static_cast<std::int64_t>(std::numeric_limits<T>::lowest()) ||
          (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
        return std::nullopt;
      return static_cast<T>(i);
    }
  }
  double d = v.get<double>();
  if (!fits<T>(d)) return std::nullopt;
  return static_cast<T>(d);
}

}  // namespace engine
