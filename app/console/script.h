// The console's script language: one command a line, words and "quoted texts".
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace console {

struct ScriptLine {
  int number = 0;  // 1-based line in the script
  std::vector<std::string> words;
  std::vector<bool> quoted;  // per word: it was written in quotes
};

// Splits one line into words. `#` outside quotes starts a comment; inside quotes,
// \" is a quote and \\ a backslash. Empty result for blank and comment lines.
// Returns false with `error` set for an unterminated quote.
bool split_line(const std::string& line, ScriptLine& out, std::string* error);

}  // namespace console
