// The two flag stores: progress (256 flags) and consent (2 flags).
#pragma once

#include <array>
#include <cassert>

#include "game/state/flags.h"
#include "game/state/singleton_behaviour.h"

namespace game {

// A fixed-size set of flags that can be named only by their constants.
template <class Id, size_t N>
class FlagArray {
 public:
  static constexpr size_t kSize = N;
  bool operator[](Id id) const { return bits_[index(id)]; }
  void set(Id id, bool value) { bits_[index(id)] = value; }
  // Raw access for persistence and the console, which walk every index.
  size_t size() const { return N; }
  bool at(size_t i) const { return i < N && bits_[i]; }
  bool put(size_t i, bool value) {
    if (i >= N) return false;
    bits_[i] = value;
    return true;
  }
  void clear() { bits_.fill(false); }

 private:
  static size_t index(Id id) {
    auto i = static_cast<size_t>(id);
    assert(i < N && "flag index outside the store");
    return i;
  }
  std::array<bool, N> bits_{};
};

class veskFlagManager : public SingletonBehaviour<veskFlagManager> {
 public:
  FlagArray<Flag, kProgressFlagCount> flags;

  void ResetFlags() { flags.clear(); }
  void awake() override;
  static void describe(engine::TypeBuilder<veskFlagManager>& t);
};

class GdManager : public SingletonBehaviour<GdManager> {
 public:
  FlagArray<Consent, kConsentFlagCount> flags;

  void ResetFlags() { flags.clear(); }
  void awake() override;
  static void describe(engine::TypeBuilder<GdManager>& t);
};

}  // namespace game
