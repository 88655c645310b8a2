// Fuzz targets for the console: its line splitter, and a short script played to the end.
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/console/script.h"
#include "tests/fuzz/targets.h"

#ifndef FIXTURES_DIR
#error "FIXTURES_DIR names the test fixtures"
#endif

namespace fuzz {

namespace {

// Virtual seconds a script may ask for: enough for every command, short enough that
// each run takes milliseconds.
constexpr double kSecondsBudget = 5;

// The virtual time a script asks for (wait seconds; frames at 60 a second), or -1 when
// a line does not split or takes a screenshot.
double asked_seconds(const std::string& text) {
  std::istringstream in(text);
  std::string raw;
  double total = 0;
  while (std::getline(in, raw)) {
    console::ScriptLine line;
    if (!console::split_line(raw, line, nullptr)) return -1;
    // A screenshot writes wherever its name points: not something to fuzz.
    if (!line.words.empty() && line.words[0] == "screenshot") return -1;
    if (line.words.size() < 2 || (line.words[0] != "wait" && line.words[0] != "frames")) continue;
    try {
      double v = std::stod(line.words[1]);
      total += line.words[0] == "wait" ? v : v / 60;
    } catch (...) {
    }
  }
  return total;
}

}  // namespace

int script_line(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  console::ScriptLine line;
  std::string error;
  if (console::split_line(text, line, &error)) {
    if (line.words.size() != line.quoted.size()) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // a refused line always says why
  }
  return 0;
}

int console_run(const std::uint8_t* data, std::size_t size) {
  std::string script(reinterpret_cast<const char*>(data), size);
  if (size > 4096 || asked_seconds(script) > kSecondsBudget) return -1;  // not kept in the corpus
  auto dir = scratch() / "run";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  std::istringstream in(script);
  std::ostringstream out, err;
  int rc = app::run({"--headless", "--content", FIXTURES_DIR "/content", "--start-scene", "fixture", "--data-dir",
                     (dir / "data").string(), "--script", "-"},
                    in, out, err);
  if (rc != 0 && rc != 1) __builtin_trap();  // a script passes or fails at a line; nothing else
  return 0;
}

}  // namespace fuzz
