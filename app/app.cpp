// Wiring of the program; nothing stored is touched before every check has passed.
#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "app/console/command_line.h"
#include "app/console/console.h"
#include "app/game_probe.h"
#include "engine/settings_checks.h"
#include "engine/settings_file.h"
#include "app/platforms.h"
#include "platform/printable.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"

#ifndef ESCAPE_ROOM_CONTENT_DIR
#define ESCAPE_ROOM_CONTENT_DIR "content"
#endif
#ifndef ESCAPE_ROOM_VERSION
#define ESCAPE_ROOM_VERSION "unknown"
#endif

namespace app {

namespace {

// Takes XDG_DATA_HOME first, then HOME, then a hidden folder in the current directory. With
// HOME=/home/a and no XDG_DATA_HOME the result is /home/a/.local/share/escape-room. A variable set
// to an empty string counts as unset, since an empty base would give a path relative to the
// current directory. Nothing is created here; `usable_folder` does that later.
std::filesystem::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "escape-room";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "escape-room";
  return std::filesystem::current_path() / ".escape-room";
}

// Finds content relative to the running executable: /opt/x/bin/game leads to
// /opt/x/share/escape-room/content. When the link cannot be read, or no settings.json is there,
// the path fixed at build time is the answer, and `check_content` then judges it like any other.
std::filesystem::path default_content_dir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto installed = exe.parent_path().parent_path() / "share" / "escape-room" / "content";
    if (std::filesystem::exists(installed / "settings.json", ec)) return installed;
  }
  return ESCAPE_ROOM_CONTENT_DIR;
}

// Empty when the folder exists (or was made) and can be written, else why not.
std::string usable_folder(const std::filesystem::path& dir) {
  std::error_code ec;
  // A folder that already exists is no error here, so a second run passes as the first did.
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + dir.string() + ": " + ec.message();
  if (!std::filesystem::is_directory(dir, ec)) return dir.string() + " is not a folder";
  // Making a file in a folder takes search permission as well as write permission, hence both
  // bits.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return "cannot write in " + dir.string();
  return "";
}

// Empty when the folder holds scenes and sound settings, else what is wrong; the settings
// are read here once, for the platform and the engine.
std::string check_content(const std::filesystem::path& dir, nlohmann::json& settings) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir / "scenes", ec)) return "content folder " + dir.string() + " has no scenes/ folder";
  engine::SettingsFile file = engine::read_settings(dir);
  if (!file.found) return "content folder " + dir.string() + " has no settings.json";
  if (!file.error.empty()) return file.error;
  auto errors = engine::check_settings(file.json);
  if (!errors.empty()) return errors.front();
  // Reached only when every check has passed, so a failed call leaves the caller's settings as
  // they were.
  settings = std::move(file.json);
  return "";
}

}  // namespace

// Members are destroyed in reverse order of declaration, so the console and the probe go before
// the engine they were built on, and the engine before the platform it was given by reference. The
// script stream also outlives the console that reads it. Keep this order when adding or moving a
// member.
struct Program::Parts {
  std::string script_text;
  std::stringstream script;
  RunningPlatform running;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<EscapeRoomProbe> probe;
  std::unique_ptr<console::Console> console;
  // Borrowed from the caller of `open` and used again in `close`, so both streams must outlive
  // that call.
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
  bool scripted = false;
  bool listening = false;
  bool over = false;
};

Program::Program() : parts_(std::make_unique<Parts>()) {}
// Defined here and not in the header because deleting `Parts` through its unique_ptr needs the
// complete type, which only this file has.
Program::~Program() = default;

engine::Engine* Program::engine() { return parts_->engine.get(); }

std::optional<int> Program::open(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                                 std::ostream& err, bool listen) {
  Parts& p = *parts_;
  auto parsed = console::parse_command_line(args);
  if (auto* why = std::get_if<std::string>(&parsed)) {
    err << "escape-room: " << platform::printable(*why) << "\n" << console::kUsage;
    return 2;
  }
  auto options = std::get<console::Options>(parsed);
  // Help and version return before any folder is looked at, so they work without content and
  // create nothing.
  if (options.help) {
    out << console::kUsage << "\n" << console::kHelp;
    return 0;
  }
  if (options.version) {
    out << "escape-room " << ESCAPE_ROOM_VERSION << "\n";
    return 0;
  }

  std::string& script_text = p.script_text;
  if (options.script) {
    if (*options.script == "-" && listen) {
      // The text stays empty in this case; the lines arrive later through `feed`.
      p.listening = true;
    } else if (*options.script == "-") {
      std::stringstream ss;
      ss << in.rdbuf();
      script_text = ss.str();
    } else {
      std::ifstream file(*options.script, std::ios::binary);
      if (!file) {
        err << "escape-room: cannot read script " << platform::printable(*options.script) << "\n";
        return 2;
      }
      std::stringstream ss;
      ss << file.rdbuf();
      script_text = ss.str();
    }
  }

  auto content = options.content_dir.value_or(default_content_dir());
  nlohmann::json settings;
  // Content is checked before the data folder, so a wrong --content ends the program without
  // leaving a new data folder behind.
  if (auto why = check_content(content, settings); !why.empty()) {
    err << "escape-room: " << platform::printable(why) << "\n";
    return 2;
  }
  auto data_dir = options.data_dir.value_or(default_data_dir());
  if (auto why = usable_folder(data_dir); !why.empty()) {
    err << "escape-room: data folder: " << platform::printable(why) << "\n";
    return 2;
  }
  if (auto why = usable_folder(data_dir / "cache"); !why.empty()) {
    err << "escape-room: cache folder: " << platform::printable(why) << "\n";
    return 2;
  }

  // The start scene's file is read and parsed while the platform opens its window,
  // which takes about as long: most of the time the scene takes to build.
  auto start_scene_file = engine::read_scene_file_ahead(content, options.start_scene);
  platform::HeadlessOptions ho;
  ho.data_dir = data_dir;
  ho.picture_dir = content / "art";
  ho.language = options.language.value_or(console::language_from_environment());
  ho.reachable = !options.offline;
  ho.android = options.android;
  if (options.size) {
    ho.screen.width = options.size->first;
    ho.screen.height = options.size->second;
    // A given size makes the whole window the safe area: 1080x1920 gives 0, 0, 1080, 1920. An
    // explicit --safe-area is applied afterwards and replaces it, so the two steps cannot be
    // swapped.
    ho.screen.safe_area = {0, 0, static_cast<float>(ho.screen.width), static_cast<float>(ho.screen.height)};
  }
  if (options.density) ho.screen.dpi_scale = *options.density;
  if (options.safe_area) {
    const auto& s = *options.safe_area;
    ho.screen.safe_area = {s[0], s[1], s[2], s[3]};
  }
  std::string platform_error;
  p.running = make_platform(options, ho, content, settings, &platform_error);
  RunningPlatform& running = p.running;
  if (!running.platform) {
    err << "escape-room: " << platform::printable(platform_error) << "\n";
    return 2;
  }
  if (!running.no_window.empty()) err << "escape-room: " << running.no_window << "; running headless\n";
  // The settings are moved away here, so this has to follow `make_platform`, which also takes
  // them.
  p.engine = std::make_unique<engine::Engine>(*running.platform, content, std::move(settings));
  engine::Engine& engine = *p.engine;
  // Built once: a scene that does not build changes nothing and ends the program here.
  if (auto why = engine.load_scene_now(options.start_scene, start_scene_file.get()); !why.empty()) {
    err << "escape-room: start scene: " << platform::printable(why) << "\n";
    return 2;
  }

  p.probe = std::make_unique<EscapeRoomProbe>(engine);
  p.console = std::make_unique<console::Console>(engine, *running.automation, *p.probe, out);
  p.out = &out;
  p.err = &err;
  p.scripted = options.script.has_value();
  if (p.scripted) {
    p.script.str(script_text);
    p.console->begin(p.script, err);
    p.console->keep_listening(p.listening);
  }
  // No value means the program is ready for `step`; from here on the exit code comes from `close`.
  return std::nullopt;
}

bool Program::step() {
  Parts& p = *parts_;
  // Once over, the program stays over: further calls run nothing and return false.
  if (p.over || !p.engine) return false;
  if (p.scripted) {
    p.over = !p.console->step();
  } else {
    p.engine->frame();
    // Without a window and without a script the program ends after this single frame; with a
    // window it goes on until the platform reports a quit.
    p.over = !p.running.windowed || p.running.platform->quit_requested();
  }
  return !p.over;
}

void Program::feed(const std::string& line) {
  Parts& p = *parts_;
  if (!p.listening) return;
  // Appended after what is read so far: the console reads it at its next step.
  p.script.clear();
  // A string stream keeps separate read and write positions, so appending does not disturb what is
  // still unread. The clear before this is needed because a reader that hit the end leaves the
  // stream in a state that refuses writes.
  p.script.seekp(0, std::ios::end);
  p.script << line << "\n";
}

int Program::close() {
  Parts& p = *parts_;
  if (!p.engine) return 2;
  int rc = p.scripted ? p.console->status() : 0;
  // The last save is the one a player loses silently if it fails: say so and fail the run.
  if (!p.engine->prefs().flush()) {
    *p.err << "escape-room: progress could not be saved to " << platform::printable(p.engine->prefs().file().string())
           << " (" << p.engine->prefs().last_error() << ")\n";
    // A failed save replaces only a zero code, so a script's own failure code is kept.
    if (rc == 0) rc = 3;
  }
  p.out->flush();
  return rc;
}

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Program program;
  // A value ends the run at once, without `close`, because the program never got going.
  if (auto rc = program.open(args, in, out, err)) return *rc;
  while (program.step()) {
  }
  return program.close();
}

void run_and_exit(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  auto* program = new Program();  // never taken down: the process ends with it
  int rc = 0;
  if (auto early = program->open(args, in, out, err)) {
    rc = *early;
  } else {
    while (program->step()) {
    }
    rc = program->close();
  }
  out.flush();
  err.flush();
  std::fflush(nullptr);
  // _Exit runs no destructors or exit handlers and need not flush open streams, which is why both
  // streams and all C files are flushed just before it.
  std::_Exit(rc);
}

}  // namespace app
