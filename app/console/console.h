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
  // One line; false with `error` set (without the "error: line N:" prefix).
  bool run_line(const ScriptLine& line, std::string* error);
  // The game asked to quit (a `quit` command or the game itself).
  bool finished() const { return session_.finished(); }

 private:
  Session session_;
};

}  // namespace console
