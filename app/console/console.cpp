// Playing a script: one line at a time through the command table, stopping at the first failure.
#include "app/console/console.h"

#include "app/console/command_table.h"
#include "platform/printable.h"

namespace console {

Console::Console(engine::Engine& engine, platform::Automation& automation, GameProbe& probe, std::ostream& out)
    : session_{engine, automation, probe, out, &std::cerr} {}

bool Console::run_line(const ScriptLine& line, std::string* error) {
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
  session_.err = &err;
  std::string text;
  int number = 0;
  while (std::getline(script, text)) {
    ++number;
    ScriptLine line;
    line.number = number;
    std::string error;
    if (!split_line(text, line, &error) || !run_line(line, &error)) {
      err << "error: line " << number << ": " << platform::printable(error) << "\n";
      return 1;
    }
    if (finished()) break;
  }
  return 0;
}

}  // namespace console
