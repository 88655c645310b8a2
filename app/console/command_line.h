// The command line of escape-room.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace console {

struct Options {
  bool headless = false;
  std::optional<std::string> script;  // a file, or "-" for stdin
  std::optional<std::filesystem::path> data_dir;
  std::string start_scene = "splash";
  std::optional<std::string> language;
  bool offline = false;
  bool android = false;
  std::optional<std::pair<int, int>> size;
  std::optional<std::vector<float>> safe_area;  // x, y, w, h
  std::optional<std::filesystem::path> content_dir;
  std::optional<float> density;  // device pixels per density-independent pixel (headless)
  bool help = false;
  bool version = false;
};

extern const char* const kUsage;
// The usage, then a line for each option.
extern const char* const kHelp;

// Options, or one line saying what is wrong.
std::variant<Options, std::string> parse_command_line(const std::vector<std::string>& args);

// "en" from LANG / LC_ALL / LC_MESSAGES ("ja_JP.UTF-8" gives "ja"), else "en".
std::string language_from_environment();

}  // namespace console
