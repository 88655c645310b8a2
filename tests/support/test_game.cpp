// The test harness around the headless platform.
#include "tests/support/test_game.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app.h"

#include <fstream>
#include <random>

namespace testing_support {

// The generator is static and seeded once per process, so folders made one after another, or by
// test processes running side by side, get different random names.
TempDir::TempDir() {
  static std::mt19937_64 rng{std::random_device{}()};
  path_ = std::filesystem::temp_directory_path() / ("escape-room-test-" + std::to_string(rng()));
  std::filesystem::create_directories(path_);
}

// The error_code overload ignores a failed removal; a throw from a destructor would end the whole
// test run.
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

FixtureContent::FixtureContent() {
  std::filesystem::create_directories(dir_.path() / "scenes");
  settings("{}");
}

void FixtureContent::scene(const std::string& name, const std::string& json) { file("scenes/" + name + ".json", json); }
void FixtureContent::settings(const std::string& json) { file("settings.json", json); }

// Parent folders come first, since ofstream creates none. The temporary stream closes at the end
// of its statement, so the bytes can be read once this returns; an existing file is replaced.
void FixtureContent::file(const std::string& relative_path, const std::string& bytes) {
  auto p = dir_.path() / relative_path;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

namespace {
platform::HeadlessOptions with_dir(platform::HeadlessOptions o, const std::filesystem::path& dir) {
  o.data_dir = dir;
  return o;
}
}  // namespace

// The initialisers rely on the members' declaration order: own folder, its path, platform, engine.
// Destruction runs backwards, so the engine goes before the platform and the folder last. A folder
// given by the caller is not removed.
TestGame::TestGame(std::optional<std::filesystem::path> content, std::optional<std::filesystem::path> data_dir,
                   platform::HeadlessOptions options)
    : own_data_(data_dir ? std::nullopt : std::make_optional<TempDir>()),
      data_dir_(data_dir ? *data_dir : own_data_->path()),
      platform_(with_dir(options, data_dir_)) {
  std::filesystem::create_directories(data_dir_ / "cache");
  engine_ = std::make_unique<engine::Engine>(platform_, content.value_or(CONTENT_DIR));
}

// ASSERT_EQ leaves only this function, so the calling test runs on after a failed load.
void TestGame::load(const std::string& scene) {
  std::string error = engine_->load_scene_now(scene);
  ASSERT_EQ(error, "") << "scene " << scene << " did not load";
}

void TestGame::frames(int n) {
  for (int i = 0; i < n; ++i) engine_->frame();
}

void TestGame::wait(double seconds) {
  // The small slack absorbs rounding in the summed frame times: half a second is 30 frames, and
  // without it a clock just short of the mark would cost a 31st.
  double until = platform_.now() + seconds - 1e-6;
  while (platform_.now() < until) engine_->frame();
}

bool TestGame::call(const std::string& type_dot_op, std::optional<float> arg) {
  size_t dot = type_dot_op.find('.');
  if (dot == std::string::npos) return false;
  engine::Component* target = engine_->scene().find_first(type_dot_op.substr(0, dot));
  if (!target) return false;
  engine::Ref<engine::Component> ref(target);
  bool ok = false;
  std::string op = type_dot_op.substr(dot + 1);
  // `ok` and `arg` are captured by reference, so the posted work has to run inside the frame()
  // below. The Ref is looked up again there: if the component has gone by then, `ok` stays false.
  engine_->post([&, ref, op] {
    if (auto* c = ref.get()) ok = engine_->call(*c, op, arg);
  });
  engine_->frame();
  return ok;
}

bool TestGame::tap(const std::string& name_or_path) {
  engine::Object* o = find(name_or_path);
  if (!o || !o->active_in_hierarchy()) return false;
  auto p = engine_->placement(*o);
  // Clipped away entirely, the object cannot be tapped: false is returned and no frame runs. True
  // means only that a tap was delivered.
  platform::Rect seen = p->clip.intersect(p->bounds());
  if (seen.empty()) return false;
  auto point = engine_->tap_point(*o).value_or(std::make_pair(seen.x + seen.w / 2, seen.y + seen.h / 2));
  platform_.inject({platform::EventKind::Tap, point.first, point.second});
  engine_->frame();
  return true;
}

ProgramRun run_app(const std::vector<std::string>& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  ProgramRun r;
  r.exit_code = app::run(args, in, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Files stand in for the three streams, so the program can write any amount without waiting for
// the test to read it.
RunningProgram::RunningProgram(const std::vector<std::string>& args, const std::string& input) {
  std::ofstream(io_.path() / "in", std::ios::binary) << input;
  // Names made before the fork: the child only opens, duplicates and executes.
  std::string in_file = (io_.path() / "in").string(), out_file = (io_.path() / "out").string(),
              err_file = (io_.path() / "err").string();
  std::vector<char*> argv{const_cast<char*>(ESCAPE_ROOM_BIN)};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // Exit code 126 means a stream could not be redirected, 127 that the binary could not be
    // executed. _exit skips the exit handlers and buffered output copied from the test process.
    auto to = [](const std::string& f, int fd, int flags) {
      int file = ::open(f.c_str(), flags, 0644);
      if (file < 0 || dup2(file, fd) < 0) _exit(126);
      ::close(file);
    };
    to(in_file, 0, O_RDONLY);
    to(out_file, 1, O_WRONLY | O_CREAT | O_TRUNC);
    to(err_file, 2, O_WRONLY | O_CREAT | O_TRUNC);
    execv(ESCAPE_ROOM_BIN, argv.data());
    _exit(127);
  }
}

// Killing alone would leave a zombie; finish() also reaps it, before the stream folder is removed.
RunningProgram::~RunningProgram() {
  if (pid_ <= 0) return;
  kill();
  finish();
}

// The guard matters: kill() on -1 would signal every process it may. pid_ is kept, so finish() can
// still report the signal.
void RunningProgram::kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

ProgramRun RunningProgram::finish() {
  ProgramRun r;
  int status = 0;
  pid_t pid = pid_;
  // Cleared before waiting, so a second finish() returns a default result and the destructor
  // cannot signal a reused process number.
  pid_ = -1;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return r;
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  r.out = slurp(io_.path() / "out");
  r.err = slurp(io_.path() / "err");
  return r;
}

ProgramRun run_binary(const std::vector<std::string>& args, const std::string& input) {
  return RunningProgram(args, input).finish();
}

std::string effect_clip(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "audio/se%02d.ogg", n);
  return name;
}

std::string effect_clips_json() {
  std::string out = "[";
  for (int n = 0; n < kSoundEffects; ++n) out += std::string(n ? ", " : "") + "\"" + effect_clip(n) + "\"";
  return out + "]";
}

std::vector<int> TestGame::sounds() {
  std::vector<int> out;
  auto cues = platform_.recorder().take_new("sounds");
  auto clips = platform_.recorder().take_new("clips");
  EXPECT_EQ(cues.size(), clips.size()) << "every effect played is recorded with its clip";
  for (size_t i = 0; i < cues.size(); ++i) {
    int cue = cues[i].get<int>();
    out.push_back(cue);
    // A cue with no clip or outside the table is still returned, just not compared.
    if (i >= clips.size() || cue < 0 || cue >= kSoundEffects) continue;
    // By name, not by extension: the clips may be packed in another format.
    std::string clip = clips[i].get<std::string>();
    std::string want = std::filesystem::path(effect_clip(cue)).stem().string();
    EXPECT_EQ(std::filesystem::path(clip).stem().string(), want) << "effect " << cue << " played the clip " << clip;
  }
  return out;
}

std::vector<std::string> TestGame::log() {
  std::vector<std::string> out;
  for (auto& v : platform_.recorder().take_new("log")) out.push_back(v.get<std::string>());
  return out;
}

}  // namespace testing_support
