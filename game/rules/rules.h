// Rule rows: flag tests tried case by case, then an ordered list of effects; one
// interpreter (run_rule) runs any row of the room's tables.
//
// How to read a row:
//   rule("Idou10vesk",
//        when({on(Flag::Idou09Done), on(Flag::PickedItem6)}, {view(39)}),
//        when({on(Flag::Idou09Done), off(Flag::PickedItem6)}, {view(38)}))
// is the operation Idou10vesk. Its cases are tried top to bottom; the first case whose
// tests all hold (on = flag set, off = flag clear, tested left to right) runs its
// effects left to right, and the rest are skipped. When no case holds, nothing
// happens at all. `always(...)` is a case without tests. The effects are the short
// fixed set below; nothing else runs.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "game/items/pages.h"
#include "game/state/flags.h"

namespace game::rules {

// A flag that must be set (on) or clear (off).
struct Test {
  Flag flag{};
  bool set = true;
};
constexpr Test on(Flag f) { return {f, true}; }
constexpr Test off(Flag f) { return {f, false}; }

enum class Do : std::uint8_t {
  SetFlag,    // n: the flag
  ClearFlag,  // n: the flag
  HideFrame,  // n: the selection frame Waku<n> of slot n (1..10)
  Sound,      // n: the sound-effect number
  View,       // n: the view (1..210), shown at once
  Page,       // n: the close-up slot (0..40), shown at once
  Schedule,   // op: an operation of the same component, run `seconds` later
};

struct Effect {
  Do what = Do::Sound;
  int n = 0;
  const char* op = nullptr;
  float seconds = 0;
};

constexpr Effect set(Flag f) { return {Do::SetFlag, static_cast<int>(f)}; }
constexpr Effect clear(Flag f) { return {Do::ClearFlag, static_cast<int>(f)}; }
constexpr Effect frame(int slot) {
  if (slot < 1 || slot > 10) throw "a selection frame is 1..10";
  return {Do::HideFrame, slot};
}
constexpr Effect sound(int n) {
  if (n < 0 || n > 27) throw "a sound effect is 0..27";
  return {Do::Sound, n};
}
constexpr Effect view(int n) {
  if (n < 1 || n > 210) throw "a view is 1..210";
  return {Do::View, n};
}
// By page name ("ITEM4_2"); an unknown name does not compile.
constexpr Effect page(std::string_view name) { return {Do::Page, items::page_slot(name)}; }
constexpr Effect schedule(const char* op, float seconds) { return {Do::Schedule, 0, op, seconds}; }

// A short list with a fixed capacity, filled from a braced list at compile time.
template <class T, std::size_t N>
struct List {
  std::array<T, N> items{};
  std::size_t count = 0;
  constexpr List() = default;
  constexpr List(std::initializer_list<T> list) {
    if (list.size() > N) throw "too many entries for this list";
    for (const T& t : list) items[count++] = t;
  }
  constexpr const T* begin() const { return items.data(); }
  constexpr const T* end() const { return items.data() + count; }
  constexpr std::size_t size() const { return count; }
  constexpr const T& operator[](std::size_t i) const { return items[i]; }
};

struct Case {
  List<Test, 4> tests;
  List<Effect, 8> effects;
};
constexpr Case when(std::initializer_list<Test> tests, std::initializer_list<Effect> effects) {
  return {List<Test, 4>(tests), List<Effect, 8>(effects)};
}
constexpr Case always(std::initializer_list<Effect> effects) { return {List<Test, 4>{}, List<Effect, 8>(effects)}; }

struct Rule {
  const char* name = "";
  List<Case, 4> cases;
};
template <class... Cases>
constexpr Rule rule(const char* name, Cases... cases) {
  return {name, List<Case, 4>{cases...}};
}

constexpr const Rule* find_rule(std::span<const Rule> table, std::string_view name) {
  for (const Rule& r : table)
    if (name == r.name) return &r;
  return nullptr;
}

// What a component does for the effects that touch the scene. Flags and sounds go to
// the managers directly.
class Host {
 public:
  virtual ~Host() = default;
  virtual void hide_frame(int slot) = 0;
  virtual void show_view(int view) = 0;
  virtual void show_page(int slot) = 0;
  virtual void schedule(const char* op, float seconds) = 0;
};

// Runs the first case of `rule` whose tests hold. Returns its index, or -1 when none
// held (or there is no flag store, after the lookup's log line).
int run_rule(const Rule& rule, Host& host);

}  // namespace game::rules
