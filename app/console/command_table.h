// The console's commands as one table: name, arguments, usage and what each does.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "app/console/session.h"

namespace console {

inline constexpr size_t kAnyNumber = std::numeric_limits<size_t>::max();

struct Command {
  std::string name;  // "tap"; an expectation is "expect scene"
  size_t min_args, max_args;
  std::string usage;  // shown as "usage: ..." when the number of arguments is wrong
  std::function<void(Session&, const Args&)> run;
};

// Input, clock, report and setup commands; then the expectations.
std::vector<Command> action_commands();
std::vector<Command> expect_commands();

// Runs one line through the table; fails with the usage when the arguments do not fit.
void run_command(Session& session, const ScriptLine& line);

}  // namespace console
