// The automation console: plays a script of commands against the running game.
#pragma once

#include <iostream>
#include <string>

#include "app/console/game_probe.h"
#include "app/console/script.h"
#include "app/console/session.h"
#include "engine/engine.h"
#include "platform/automation.h"

namespace console {

class Console {
 public:
  Console(engine::Engine& engine, platform::Automation& automation, GameProbe& probe, std::ostream& out);

  // Plays every line; 0 when all passed (or the game quit), 1 at the first failure,
  // which is written to `err` as "error: line N: ...".
  int run(std::istream& script, std::ostream& err);
  // One line and the frames it runs; false with `error` set (without the "error: line N:" prefix).
  bool run_line(const ScriptLine& line, std::string* error);
  // The game asked to quit (a `quit` command or the game itself).
  bool finished() const { return session_.finished(); }

  // The same play a frame at a time, for a host that owns the frame loop (a browser):
  // `begin` takes the script, each `step` runs the lines up to the next frame and that
  // one frame, and is false once the script is over; `status` is then what `run` gives.
  void begin(std::istream& script, std::ostream& err);
  bool step();
  int status() const { return status_; }
  // At the end of the script, wait for more lines instead of ending: each step runs one
  // frame of the game until the host appends lines to the stream.
  void keep_listening(bool on) { listening_ = on; }

 private:
  // Runs the command; the frames it needs are left in the session's `pending`.
  bool start_line(const ScriptLine& line, std::string* error);

  Session session_;
  std::istream* script_ = nullptr;
  int line_number_ = 0;
  int status_ = 0;
  bool over_ = true;
  bool listening_ = false;
};

}  // namespace console
