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

#include "game/state/flags.h"
#include "game/state/strips.h"

namespace engine {
class Engine;
}  // namespace engine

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
constexpr Effect page(std::string_view name) { return {Do::Page, strips::page_slot(name)}; }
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

// The effects that touch the scene are done by the component that runs the table (its
// host), each by a method of its own; flags and sounds go to the managers directly. A
// host offers only the effects its tables use, and hosts(table) says at compile time
// whether it offers all of them.
template <class H>
concept HidesFrames = requires(H& h) { h.hide_frame(1); };
template <class H>
concept ShowsViews = requires(H& h) { h.show_view(1); };
template <class H>
concept ShowsPages = requires(H& h) { h.show_page(0); };
template <class H>
concept Schedules = requires(H& h) { h.schedule("", 0.0f); };

constexpr bool uses(std::span<const Rule> table, Do what) {
  for (const Rule& r : table)
    for (const Case& c : r.cases)
      for (const Effect& e : c.effects)
        if (e.what == what) return true;
  return false;
}

template <class H>
constexpr bool hosts(std::span<const Rule> table) {
  return (HidesFrames<H> || !uses(table, Do::HideFrame)) && (ShowsViews<H> || !uses(table, Do::View)) &&
         (ShowsPages<H> || !uses(table, Do::Page)) && (Schedules<H> || !uses(table, Do::Schedule));
}

// The first case of `rule` whose tests hold, by index; -1 when none held (or there is
// no flag store, after the lookup's log line).
int first_case(engine::Engine& engine, const Rule& rule);
// A flag or sound effect, done; false for an effect of the host's.
bool do_managed(engine::Engine& engine, const Effect& e);

// Runs the first case of `rule` whose tests hold. Returns its index, or -1. Only for a
// rule of a table the host hosts: an effect it does not offer is skipped.
template <class H>
int run_rule(engine::Engine& engine, const Rule& rule, H& host) {
  const int i = first_case(engine, rule);
  if (i < 0) return -1;
  for (const Effect& e : rule.cases[static_cast<std::size_t>(i)].effects) {
    if (do_managed(engine, e)) continue;
    switch (e.what) {
      case Do::HideFrame:
        if constexpr (HidesFrames<H>) host.hide_frame(e.n);
        break;
      case Do::View:
        if constexpr (ShowsViews<H>) host.show_view(e.n);
        break;
      case Do::Page:
        if constexpr (ShowsPages<H>) host.show_page(e.n);
        break;
      case Do::Schedule:
        if constexpr (Schedules<H>) host.schedule(e.op, e.seconds);
        break;
      default: break;
    }
  }
  return i;
}

}  // namespace game::rules
