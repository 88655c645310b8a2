// Splitting script lines into words.
#include "app/console/script.h"

namespace console {

// Scans the line once, adding an entry to `words` and one to `quoted` for each word, so the two
// stay the same length. On failure the words before the open quote remain in `out`.
bool split_line(const std::string& line, ScriptLine& out, std::string* error) {
  out.words.clear();
  out.quoted.clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Seen only where a word would start, so `a#b` is one word while `a #b` gives just `a`.
    if (c == '#') break;
    if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        // Other backslashes are kept as written: `\n` stays two characters.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          word += d;
        }
      }
      if (!closed) {
        if (error) *error = "a quoted text is not closed";
        return false;
      }
      out.words.push_back(word);
      out.quoted.push_back(true);
      continue;
    }
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    out.words.push_back(line.substr(start, i - start));
    out.quoted.push_back(false);
  }
  return true;
}

}  // namespace console
