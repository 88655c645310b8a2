// A running engine on the headless platform for tests: a fresh data folder, the real
// content (or a scene written by the test), frames on the virtual clock.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/headless/headless_platform.h"

namespace testing_support {

// A folder removed when the test ends.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A content folder holding scenes written by the test (and an empty settings.json
// unless one is given).
class FixtureContent {
 public:
  FixtureContent();
  void scene(const std::string& name, const std::string& json);
  void settings(const std::string& json);
  void file(const std::string& relative_path, const std::string& bytes);
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

// What a run of the program gave: its exit code (-1 when a signal ended it, which is then
// `signal`) and both of its streams.
struct ProgramRun {
  int exit_code = -1;
  int signal = 0;
  std::string out, err;
};
// The program run in this process on `args` (the command line without the program's
// name), `input` as its standard input.
ProgramRun run_app(const std::vector<std::string>& args, const std::string& input = "");
// The program's binary run in a process of its own, the same way: for what only a
// real process shows (its exit status as a shell sees it, what reaches its streams).
ProgramRun run_binary(const std::vector<std::string>& args, const std::string& input = "");
// The same, started and not waited for: for what a process shows while it still runs, or
// when it is killed at a chosen moment. A program still running at the end is killed.
class RunningProgram {
 public:
  explicit RunningProgram(const std::vector<std::string>& args, const std::string& input = "");
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  bool started() const { return pid_ > 0; }
  void kill();
  // Waits for the program to end.
  ProgramRun finish();

 private:
  TempDir io_;
  int pid_ = -1;
};

// The game's 28 sound effects: effect n plays "audio/seNN.ogg".
inline constexpr int kSoundEffects = 28;
std::string effect_clip(int n);
// All of them in order, as a scene's JSON array of clips.
std::string effect_clips_json();

class TestGame {
 public:
  // `content` defaults to the game's own content folder; `data_dir` to a fresh one.
  explicit TestGame(std::optional<std::filesystem::path> content = std::nullopt,
                    std::optional<std::filesystem::path> data_dir = std::nullopt,
                    platform::HeadlessOptions options = {});

  platform::HeadlessPlatform& platform() { return platform_; }
  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }

  // Loads at once; fails the test when the scene does not load.
  void load(const std::string& scene);
  void frames(int n = 1);
  // Frames until `seconds` of virtual time have passed (1/60 s each).
  void wait(double seconds);
  engine::Object* find(const std::string& name_or_path) { return engine_->scene().find(name_or_path); }
  // Runs an operation on the first live component of the type at the start of the
  // next frame, then that frame, as the console's `call` does. False if it could not run.
  bool call(const std::string& type_dot_op, std::optional<float> arg = std::nullopt);
  // A tap at the centre of the object's visible rectangle, and the frame that delivers it.
  bool tap(const std::string& name_or_path);
  // Sound-effect numbers played since the last call; each must have played its own
  // clip (effect n is the clip named seNN), else the test fails saying which did not.
  std::vector<int> sounds();
  // Log lines since the last call.
  std::vector<std::string> log();

 private:
  std::optional<TempDir> own_data_;
  std::filesystem::path data_dir_;
  platform::HeadlessPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
