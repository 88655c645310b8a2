// Reading the checker's command line, every mistake told in one line.
#include "tools/checker/options.h"

#include <system_error>

namespace checker {

// Turns the words into options from left to right and stops at the first mistake, whose text goes
// into `error`. Only the words are judged here; check_outputs then asks the file system about the
// paths to be written.
Options parse_options(const std::vector<std::string>& args, const std::filesystem::path& content) {
  Options o;
  o.content = content;
  // The options read before the mistake are kept, so a --help ahead of a wrong word is still set.
  auto fail = [&](const std::string& why) {
    o.error = why;
    return o;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty word counts as a missing value.
    const bool has_value = i + 1 < args.size() && !args[i + 1].empty();
    if (a == "--content") {
      if (!has_value) return fail("--content takes a folder");
      o.content = args[++i];
    } else if (a == "--write-hints") {
      if (!has_value) return fail("--write-hints takes a file");
      o.write_hints = args[++i];
    } else if (a == "--endings-only") {
      o.scope.endings_only = true;
    } else if (a == "--buttons") {
      o.list_buttons = true;
    } else if (a == "--hints") {
      o.hints = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--walkthrough") {
      const std::string n = i + 1 < args.size() ? args[i + 1] : "";
      // The one digit gives the ending, '2' - '0' = 2; "12" fails by its length and "4" by its
      // range.
      if (n.size() != 1 || n[0] < '1' || n[0] > '3') return fail("--walkthrough takes an ending 1..3, not '" + n + "'");
      if (i + 2 >= args.size() || args[i + 2].empty()) return fail("--walkthrough " + n + " takes a file to write the taps to");
      o.walkthroughs.emplace_back(n[0] - '0', args[i + 2]);
      i += 2;
    } else {
      return fail("unknown option '" + a + "' (--help lists them)");
    }
  }
  return o;
}

std::string check_outputs(const Options& options) {
  std::vector<std::string> files;
  if (!options.write_hints.empty()) files.push_back(options.write_hints);
  for (const auto& [n, file] : options.walkthroughs) files.push_back(file);
  for (const auto& file : files) {
    const std::filesystem::path p(file);
    // A bare name such as taps.txt has no parent, so the current folder is checked instead.
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return "cannot write " + file + ": no folder " + dir.string();
    // With `ec` given, a path that does not exist yields false instead of throwing, so a new file
    // passes.
    if (std::filesystem::is_directory(p, ec)) return "cannot write " + file + ": it is a folder";
  }
  return "";
}

}  // namespace checker
