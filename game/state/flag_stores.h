// The two flag stores: progress (256 flags) and consent (2 flags).
#pragma once

#include <array>
#include <bitset>
#include <cassert>
#include <cstdint>
#include <vector>

#include "game/state/flags.h"
#include "game/state/singleton_behaviour.h"

namespace game {

// What an operation depended on and changed: the flags it read before writing them, in
// the order it first read them, and the flags it wrote. The completability checker
// watches the store while it runs an operation to learn what the operation's outcome
// depends on.
template <size_t N>
struct FlagWatch {
  std::bitset<N> read, written;
  std::vector<std::uint16_t> order;  // first reads, oldest first
  void clear() {
    read.reset();
    written.reset();
    order.clear();
  }
};

// A fixed-size set of flags that can be named only by their constants.
template <class Id, size_t N>
class FlagArray {
 public:
  static constexpr size_t kSize = N;
  bool operator[](Id id) const { return get(index(id)); }
  void set(Id id, bool value) { put(index(id), value); }
  // Raw access for persistence and the console, which walk every index.
  size_t size() const { return N; }
  bool at(size_t i) const { return i < N && get(i); }
  bool put(size_t i, bool value) {
    if (i >= N) return false;
    if (watch_) watch_->written.set(i);
    bits_[i] = value;
    return true;
  }
  void clear() { bits_.fill(false); }
  // Reads and writes are noted in `w` until it is set to nullptr again.
  void watch(FlagWatch<N>* w) { watch_ = w; }

 private:
  bool get(size_t i) const {
    // A read of a flag the operation wrote itself depends on nothing outside it.
    if (watch_ && !watch_->written[i] && !watch_->read[i]) {
      watch_->read.set(i);
      watch_->order.push_back(static_cast<std::uint16_t>(i));
    }
    return bits_[i];
  }

  static size_t index(Id id) {
    auto i = static_cast<size_t>(id);
    assert(i < N && "flag index outside the store");
    return i;
  }
  std::array<bool, N> bits_{};
  FlagWatch<N>* watch_ = nullptr;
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
