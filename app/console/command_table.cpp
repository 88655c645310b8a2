// Finding a line's command in the table and checking its number of arguments.
#include "app/console/command_table.h"

#include <map>

namespace console {

namespace {

// Commands by name; "expect" alone names the group of expectations.
const std::map<std::string, Command>& table() {
  static const std::map<std::string, Command> commands = [] {
    std::map<std::string, Command> by_name;
    for (auto list : {action_commands(), expect_commands()})
      for (auto& c : list) by_name.emplace(c.name, std::move(c));
    return by_name;
  }();
  return commands;
}

}  // namespace

void run_command(Session& session, const ScriptLine& line) {
  const auto& words = line.words;
  size_t name_words = 1;
  std::string name = words[0];
  if (name == "expect") {
    if (words.size() < 2) fail("usage: expect WHAT ...");
    name += " " + words[1];
    name_words = 2;
  }
  auto it = table().find(name);
  if (it == table().end())
    fail(name_words == 2 ? "unknown expectation \"" + words[1] + "\"" : "unknown command \"" + words[0] + "\"");
  const Command& command = it->second;
  Args args(line, name_words);
  if (args.size() < command.min_args || args.size() > command.max_args) fail("usage: " + command.usage);
  command.run(session, args);
}

}  // namespace console
