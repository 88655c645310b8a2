// The checker's command line: what to check and where to write, or why the words are wrong.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/checker/verdict.h"

namespace checker {

inline constexpr const char* kUsage =
    "usage: completability_check [--content DIR] [--endings-only] [--walkthrough N FILE]... [--buttons]\n"
    "       completability_check [--content DIR] --hints | --write-hints FILE\n";

struct Options {
  std::filesystem::path content;
  std::vector<std::pair<int, std::string>> walkthroughs;  // ending 1..3, the script file
  bool list_buttons = false;
  bool hints = false;
  std::string write_hints;  // empty: the table is not written
  bool help = false;
  Scope scope;
  std::string error;  // one line saying what is wrong with the words; empty when none is
};

// `args` is the command line without the program's name; `content` the folder taken
// when no --content is given.
Options parse_options(const std::vector<std::string>& args, const std::filesystem::path& content);

// Empty when every file the options write to can be made, else why not: checked before
// the search, so a wrong path does not cost the minutes of a search first.
std::string check_outputs(const Options& options);

}  // namespace checker
