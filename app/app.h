// The program: command line, platform, engine, first scene, then the script or the game.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// Exit codes: 0 done, 1 a script line failed, 2 bad command line or unusable folders.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
// `run` as the whole life of the process: once the last save is written and the output
// flushed, the process ends with that code without taking the window, the audio device,
// the pictures and the scene down one by one (the system frees them all at once), so
// that a closed window is gone at once.
[[noreturn]] void run_and_exit(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                               std::ostream& err);

// The same program a frame at a time, for a host that owns the frame loop (a browser).
class Program {
 public:
  Program();
  ~Program();
  // Checks the command line, content and folders, opens the platform and loads the
  // first scene. A value means the program is over already, with that exit code.
  std::optional<int> open(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                          bool listen = false);
  // One frame of the game or of the script; false once the program is over.
  bool step();
  // For a script of "-" opened with `listen`: lines come one by one from the host
  // instead of from `in`, and the script ends only with `quit` or a failed line.
  void feed(const std::string& line);
  // Writes what is unsaved and gives the exit code.
  int close();
  engine::Engine* engine();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace app
