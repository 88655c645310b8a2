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
// is wrong; those of a family take the word that tells its members apart.

// Input, clock, setup and report (action_commands.cpp). Input commands deliver at the
// start of the next frame and run exactly that frame; `wait` and `frames` run more; the
// rest run none.
namespace act {
void tap(Session& s, const Args& a);
void tapxy(Session& s, const Args& a);
void drag(Session& s, const Args& a);
void call(Session& s, const Args& a);
void choose(Session& s, const Args& a);
void slide(Session& s, const Args& a);
void wait(Session& s, const Args& a);
void frames(Session& s, const Args& a);
void key(Session& s, const Args& a);
void online(Session& s, const Args& a);
void set(Session& s, const Args& a);
void state(Session& s, const Args& a);
void buttons(Session& s, const Args& a);
void screenshot(Session& s, const Args& a);
void event(Session& s, const std::string& name, const Args& a);    // pause, resume, quit
void channel(Session& s, const std::string& name, const Args& a);  // what a channel recorded since last read
}  // namespace act

// The expectations (expect_commands.cpp): each checks one thing of the game's state and
// fails the script with what it found instead.
namespace expect {
void scene(Session& s, const Args& a);
void view(Session& s, const Args& a);
void page(Session& s, const Args& a);
void pos(Session& s, const Args& a);
void text(Session& s, const Args& a);
void music(Session& s, const Args& a);
void volume(Session& s, const Args& a);
void sounds(Session& s, const Args& a);
void flag(Session& s, const std::string& store, const Args& a);       // flag, consent
void shown(Session& s, const std::string& visible, const Args& a);    // visible, hidden
void recorded(Session& s, const std::string& what, const Args& a);    // url, log
}  // namespace expect

}  // namespace console
