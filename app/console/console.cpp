// Playing a script: one line at a time through the command table, stopping at the first failure.
#include "app/console/console.h"

#include "app/console/command_table.h"
#include "platform/printable.h"

namespace console {

// Plays a script by alternating lines and frames: step reads lines until one leaves a frame
// pending, then runs that one frame, and run is just begin followed by step until it returns
// false. run_line instead takes a line already split and runs its frames to the end itself. begin
// has to come before step, because over_ starts out true.
Console::Console(engine::Engine& engine, platform::Automation& automation, GameProbe& probe, std::ostream& out)
    : session_{engine, automation, probe, out, &std::cerr, {}} {}

bool Console::run_line(const ScriptLine& line, std::string* error) {
  if (!start_line(line, error)) return false;
  while (session_.frame_pending()) session_.run_pending_frame();
  return true;
}

bool Console::start_line(const ScriptLine& line, std::string* error) {
  session_.pending = Session::Pending{};
  if (line.words.empty()) return true;
  try {
    run_command(session_, line);
  } catch (const Failure& f) {
    if (error) *error = f.message;
    return false;
  }
  return true;
}

int Console::run(std::istream& script, std::ostream& err) {
  begin(script, err);
  while (step()) {
  }
  return status();
}

void Console::begin(std::istream& script, std::ostream& err) {
  session_.err = &err;
  session_.pending = Session::Pending{};
  script_ = &script;
  line_number_ = 0;
  status_ = 0;
  over_ = false;
}

bool Console::step() {
  if (over_) return false;
  // Lines that run no frame are taken together, up to the first that does.
  while (!session_.frame_pending()) {
    // Asked before each read, so a quit leaves the remaining lines unread and the status at 0.
    if (finished()) {
      over_ = true;
      return false;
    }
    std::string text;
    if (!std::getline(*script_, text)) {
      if (!listening_) {
        over_ = true;
        return false;
      }
      // Reaching the end sets the stream's error bits; unless they are cleared, getline would
      // refuse lines the host appends later.
      script_->clear();
      session_.engine.frame();
      return true;
    }
    ScriptLine line;
    line.number = ++line_number_;
    std::string error;
    if (!split_line(text, line, &error) || !start_line(line, &error)) {
      *session_.err << "error: line " << line.number << ": " << platform::printable(error) << "\n";
      status_ = 1;
      over_ = true;
      return false;
    }
  }
  session_.run_pending_frame();
  return true;
}

}  // namespace console
