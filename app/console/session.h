// What the console's commands act on, and the argument readers they share.
#pragma once

#include <deque>
#include <functional>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/console/game_probe.h"
#include "app/console/script.h"
#include "engine/engine.h"
#include "platform/automation.h"

namespace console {

// A command that cannot run or an expectation that does not hold; run_line reports it.
struct Failure {
  std::string message;
};
[[noreturn]] void fail(const std::string& message);

// The words after a command's name.
class Args {
 public:
  Args(const ScriptLine& line, size_t first) : line_(line), first_(first) {}
  size_t size() const { return line_.words.size() - first_; }
  const std::string& operator[](size_t i) const { return line_.words[first_ + i]; }
  bool quoted(size_t i) const { return line_.quoted[first_ + i]; }
  std::string joined() const;  // all of them, one space apart
  int line_number() const { return line_.number; }

 private:
  const ScriptLine& line_;
  size_t first_;
};

// Readers of argument words; each fails with "expected WHAT, found ..." on a bad word.
double to_number(const std::string& word, const char* what);
float to_float(const std::string& word, const char* what);  // within a float's range
long to_whole(const std::string& word, const char* what);  // a whole number within a billion
bool to_bit(const std::string& word);                      // 0 or 1
FlagStore to_store(const std::string& word);               // flag or consent
// A flag of the store by its number or by the name the game gives it ("21", "Idou09Done").
long to_flag(const GameProbe& probe, FlagStore store, const std::string& word);
// How a message names the flag besides the way the script wrote it: " (Idou09Done)" after
// a number, " (flag 21)" after a name; empty for a number the game gives no name.
std::string flag_aside(const GameProbe& probe, FlagStore store, long index, const std::string& written);

// JSON as the console prints it; bytes that are not UTF-8 are replaced, never fatal.
template <class Json>
std::string dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The longest `wait` and `frames`: an hour of play at 60 frames a second.
inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr long kMaxFrames = 216000;
// How far `expect volume` lets the music's volume be from the one expected.
inline constexpr double kVolumeTolerance = 0.005;

struct Session {
  engine::Engine& engine;
  platform::Automation& automation;
  GameProbe& probe;
  std::ostream& out;
  std::ostream* err;  // notices that are not failures

  bool finished() const { return engine.platform().quit_requested(); }

  // The frames a command runs, left for the console to run after it (all at once, or one
  // a step for a host that owns the frame loop): a number of them, or until a moment of
  // the platform's clock; `until_quit` ends them early when the game quits.
  struct Pending {
    long frames = 0;
    double until = -1;
    bool until_quit = false;
  };
  Pending pending;
  // Frames that each deliver an input made just before them, in order (a drag's moves);
  // they run before any other pending frame and stop when the game quits.
  std::deque<std::function<void()>> input_steps;
  // The one frame that delivers a posted or injected input.
  void input_frame() { pending = Pending{1, -1, false}; }
  void input_frame_after(std::function<void()> input) { input_steps.push_back(std::move(input)); }
  void frames_until(double moment) { pending = Pending{0, moment, true}; }
  void frames(long n) { pending = Pending{n, -1, true}; }
  bool frame_pending() const;
  void run_pending_frame();

  // Posts an input for the object to the next frame's start (dropped if the object is
  // gone by then) and runs that frame.
  void deliver_to(engine::Object& object, std::function<void(engine::Object&)> input);
  // A live object of the loaded scenes by name or path.
  engine::Object& object(const std::string& name) const;
};

}  // namespace console
