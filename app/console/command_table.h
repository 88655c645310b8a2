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

// Runs one line through the table; fails with the usage when the arguments do not fit.
void run_command(Session& session, const ScriptLine& line);

// What the table runs. Each handler checks its own arguments' values and fails with what
// is wrong; one of a family also takes the word that tells its members apart.
using Handler = void(Session& s, const Args& a);
using FamilyHandler = void(Session& s, const std::string& word, const Args& a);

// Input, clock, setup and report (action_commands.cpp). Input commands deliver at the
// start of the next frame and run exactly that frame; `wait` and `frames` run more; the
// rest run none. `event` is pause, resume or quit; `channel` prints what a channel
// recorded since it was last read.
namespace act {
Handler tap, tapxy, drag, call, choose, slide, wait, frames, key, online, set, state, buttons, screenshot;
FamilyHandler event, channel;
}  // namespace act

// The expectations (expect_commands.cpp): each checks one thing of the game's state and
// fails the script with what it found instead. `flag` is of the flag or the consent
// store, `shown` visible or hidden, `recorded` a url or a log line.
namespace expect {
Handler scene, view, page, pos, text, music, paused, volume, sounds, hint;
FamilyHandler flag, shown, recorded;
}  // namespace expect

}  // namespace console
