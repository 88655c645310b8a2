// Parsing of the command line; every mistake gives one line naming it.
#include "app/console/command_line.h"

#include <cstdlib>
#include <sstream>

namespace console {

// The header declares this extern; without that declaration in view, a const at namespace scope
// would be private to this file and `Program::open` could not link to it.
const char* const kUsage =
    "usage: escape-room [--headless] [--script FILE|-] [--data-dir DIR] [--start-scene NAME]\n"
    "                   [--language CODE] [--offline] [--android] [--size WxH]\n"
    "                   [--safe-area X,Y,W,H] [--content DIR] [--density S]\n"
    "       escape-room --help | --version\n";

const char* const kHelp =
    "Plays the escape room in a window (or headless, for tests and automation).\n"
    "\n"
    "  --headless            no window: a virtual clock, every output recorded\n"
    "  --script FILE|-       play console commands from FILE (or stdin), one a line\n"
    "  --data-dir DIR        where progress is kept (default: ~/.local/share/escape-room)\n"
    "  --start-scene NAME    the scene to start in (default: splash)\n"
    "  --language CODE       en, ja, ko or zh-Hant (default: from the environment)\n"
    "  --offline             behave as if the internet were unreachable\n"
    "  --android             behave as on an Android phone\n"
    "  --size WxH            the window's size in pixels (default: 540x960)\n"
    "  --safe-area X,Y,W,H   the part of the screen free of notches, in pixels\n"
    "  --content DIR         the game's content folder (default: the installed one)\n"
    "  --density S           device pixels per density-independent pixel, 0.5 to 8 (headless; default 1)\n"
    "  --help, -h            this text\n"
    "  --version             the program's version\n";

namespace {

bool parse_int(const std::string& s, int& out) {
  // Six digits at most keeps std::stoi from overflowing and throwing. Only plain digits pass, so
  // "1080" is taken while "", "+5" and "-5" are refused, with `out` left as it was.
  if (s.empty() || s.size() > 6) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::stoi(s);
  return true;
}

bool parse_float(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // strtof stops at the first character it cannot use, so the end pointer must be at the
  // terminator: "1.5x" is refused. The range test also turns away NaN, which fails every
  // comparison, as well as infinity and negative numbers.
  return end && *end == '\0' && out >= 0 && out < 100000;
}

}  // namespace

// Stops at the first mistake and returns its text, so the caller never sees half-filled options.
// An option given twice keeps its last value.
std::variant<Options, std::string> parse_command_line(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own index past the value, so the value is not read again as an option. It
    // returns false when the option is the last argument.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--offline") o.offline = true;
    else if (a == "--android") o.android = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--script") {
      if (!value(v) || v.empty()) return "--script needs a file name or -";
      o.script = v;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return "--data-dir needs a folder";
      o.data_dir = v;
    } else if (a == "--start-scene") {
      if (!value(v) || v.empty()) return "--start-scene needs a scene name";
      o.start_scene = v;
    } else if (a == "--language") {
      if (!value(v) || v.empty() || v.size() > 16) return "--language needs a language code such as en or ja";
      // The cast matters: isalnum is undefined for negative values, which a plain char above 127
      // can be.
      for (char c : v)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
          return "--language: \"" + v + "\" is not a language code";
      o.language = v;
    } else if (a == "--size") {
      if (!value(v)) return "--size needs WxH";
      // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because
      // "960x2" is not all digits. A missing x is tested first, before its position is used to cut
      // the text.
      size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !parse_int(v.substr(0, x), w) || !parse_int(v.substr(x + 1), h) || w < 16 || h < 16)
        return "--size: \"" + v + "\" is not WxH in pixels (each at least 16)";
      o.size = {w, h};
    } else if (a == "--safe-area") {
      if (!value(v)) return "--safe-area needs X,Y,W,H";
      std::vector<float> parts;
      std::stringstream ss(v);
      std::string part;
      while (std::getline(ss, part, ',')) {
        float f = 0;
        // One bad part refuses the whole option, so `o.safe_area` only ever receives four parsed,
        // non-negative numbers, and `Program::open` can index it without checking.
        if (!parse_float(part, f)) return "--safe-area: \"" + v + "\" is not four numbers X,Y,W,H";
        parts.push_back(f);
      }
      if (parts.size() != 4) return "--safe-area: \"" + v + "\" is not four numbers X,Y,W,H";
      o.safe_area = parts;
    } else if (a == "--density") {
      float d = 0;
      // Both ends of the range are allowed. The parse must come before the comparisons, as it is
      // what fills `d`.
      if (!value(v) || !parse_float(v, d) || d < 0.5f || d > 8) return "--density: \"" + v + "\" is not a scale from 0.5 to 8";
      o.density = d;
    } else if (a == "--content") {
      if (!value(v) || v.empty()) return "--content needs a folder";
      o.content_dir = v;
    } else {
      return "unknown option \"" + a + "\"";
    }
  }
  return o;
}

std::string language_from_environment() {
  // The first variable that is set and not empty decides, in the usual locale precedence:
  // LC_ALL=de_DE wins over LANG=ja_JP.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return "en";
    // Drops region, encoding and modifier: "pt_BR.UTF-8" gives "pt" and "de@euro" gives "de". With
    // none of these marks the whole value is kept.
    size_t cut = s.find_first_of("_.@");
    std::string lang = s.substr(0, cut);
    // Chinese needs its script: Taiwan and Hong Kong write the traditional one.
    if (lang == "zh") {
      // Searches the full value because the region is already gone from `lang`: zh_TW.UTF-8 gives
      // zh-Hant and zh_CN.UTF-8 gives zh-Hans.
      if (s.find("_TW") != std::string::npos || s.find("_HK") != std::string::npos || s.find("_MO") != std::string::npos)
        return "zh-Hant";
      return "zh-Hans";
    }
    // A value that begins with one of the cut marks leaves nothing, which falls back to English.
    return lang.empty() ? "en" : lang;
  }
  return "en";
}

}  // namespace console
