// The console's one command table, and finding a line's command in it.
#include "app/console/command_table.h"

#include <map>

namespace console {

namespace {

// Commands that differ by their last word ("expect flag", "expect consent"), each running
// `run` with its word; "{}" in the usage stands for the word.
struct Family {
  // Put directly before each word, so "expect " needs its trailing space to make "expect flag".
  std::string prefix;
  std::vector<std::string> words;
  size_t min_args, max_args;
  std::string usage;
  // The handler type is a function type, so this is a plain function pointer and cheap to copy
  // into each row.
  FamilyHandler* run;
};

std::vector<Command> commands() {
  std::vector<Command> rows = {
      {"tap", 1, 1, "tap NAME", act::tap},
      {"tapxy", 2, 2, "tapxy X Y", act::tapxy},
      {"drag", 4, 5, "drag X0 Y0 X1 Y1 [SECONDS]", act::drag},
      {"call", 1, 2, "call Type.Operation [ARG]", act::call},
      {"choose", 2, 2, "choose NAME INDEX | choose NAME \"TEXT\"", act::choose},
      {"slide", 2, 2, "slide NAME VALUE", act::slide},
      {"wait", 1, 1, "wait SECONDS", act::wait},
      {"frames", 1, 1, "frames N", act::frames},
      {"key", 1, 1, "key back|escape", act::key},
      {"online", 1, 1, "online yes|no", act::online},
      {"set", 3, 3, "set flag N 0|1 | set consent N 0|1", act::set},
      {"state", 0, 0, "state", act::state},
      {"buttons", 0, 0, "buttons", act::buttons},
      {"screenshot", 1, 1, "screenshot FILE", act::screenshot},
      {"expect scene", 1, 1, "expect scene NAME", expect::scene},
      {"expect view", 1, 1, "expect view N", expect::view},
      {"expect page", 1, 1, "expect page K | expect page closed", expect::page},
      {"expect pos", 3, 3, "expect pos NAME X Y", expect::pos},
      {"expect text", 2, 2, "expect text NAME \"TEXT\"", expect::text},
      {"expect music", 1, 1, "expect music on|off", expect::music},
      {"expect paused", 1, 1, "expect paused yes|no", expect::paused},
      {"expect volume", 1, 1, "expect volume V", expect::volume},
      {"expect sounds", 0, kAnyNumber, "expect sounds [N]...", expect::sounds},
      {"expect hint", 1, 2, "expect hint STEP|none [LEVEL]", expect::hint},
  };
  const Family families[] = {
      {"", {"pause", "resume", "quit"}, 0, 0, "{}", act::event},
      {"", {"sounds", "urls", "shares", "ads", "log"}, 0, 0, "{}", act::channel},
      {"expect ", {"flag", "consent"}, 2, 2, "expect flag|consent N 0|1", expect::flag},
      {"expect ", {"visible", "hidden"}, 1, 1, "expect visible|hidden NAME", expect::shown},
      {"expect ", {"url", "log"}, 1, kAnyNumber, "expect {} TEXT", expect::recorded},
  };
  for (const Family& f : families)
    for (const std::string& word : f.words) {
      // Each word gets its own copy of the usage: "expect {} TEXT" becomes "expect url TEXT" for
      // url. A usage without the braces is shared unchanged by all the words of its family.
      std::string usage = f.usage;
      if (size_t at = usage.find("{}"); at != std::string::npos) usage.replace(at, 2, word);
      // Copied out so that the lambda holds the pointer itself. The families are local to this
      // function, and a captured reference to one would dangle once the rows are returned.
      auto run = f.run;
      rows.push_back({f.prefix + word, f.min_args, f.max_args, usage,
                      [run, word](Session& s, const Args& a) { run(s, word, a); }});
    }
  return rows;
}

// Commands by name; "expect" alone names the group of expectations.
const std::map<std::string, Command>& table() {
  // Built once, on first use, and unchanged afterwards, so references to its commands stay valid
  // for the rest of the run.
  static const std::map<std::string, Command> by_name = [] {
    std::map<std::string, Command> out;
    // A repeated name keeps its first row, so a family word cannot replace a command listed before
    // it.
    for (auto& c : commands()) out.emplace(c.name, std::move(c));
    return out;
  }();
  return by_name;
}

}  // namespace

void run_command(Session& session, const ScriptLine& line) {
  const auto& words = line.words;
  size_t name_words = 1;
  // The line must hold at least one word; nothing here checks for an empty one.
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
  // Skips the words of the name, so handlers count from what follows it: "expect pos door 1 2"
  // runs "expect pos" with three arguments, and a[0] is door.
  Args args(line, name_words);
  // This check is what lets handlers read their required arguments without testing the count; only
  // the optional ones need a look at a.size(). Lowering a minimum in the table therefore means
  // changing its handler too.
  if (args.size() < command.min_args || args.size() > command.max_args) fail("usage: " + command.usage);
  command.run(session, args);
}

}  // namespace console
