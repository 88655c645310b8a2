// The preference store: round trips, missing keys, damaged files, and a write that
// dies at any system call leaving either the old or the new contents.
#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "tests/support/test_game.h"

namespace engine_tests {
namespace {

using testing_support::TempDir;

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Logged {
  std::vector<std::string> lines;
  engine::Prefs::LogFn fn() {
    return [this](const std::string& l) { lines.push_back(l); };
  }
};

TEST(Prefs, RoundTripAcrossTwoStoresAndMissingKeysReadZero) {
  TempDir dir;
  auto file = dir.path() / "prefs.json";
  {
    engine::Prefs a(file, nullptr);
    a.set_int("veskflag001", 1);
    a.set_int("gd000", -7);
    EXPECT_TRUE(a.dirty());
    ASSERT_TRUE(a.flush());
    EXPECT_FALSE(a.dirty());
  }
  engine::Prefs b(file, nullptr);
  EXPECT_EQ(b.get_int("veskflag001"), 1);
  EXPECT_EQ(b.get_int("gd000"), -7);
  EXPECT_EQ(b.get_int("never-written"), 0);
  EXPECT_FALSE(b.has_key("never-written"));
  b.set_int("veskflag001", 1);  // the same value is no change
  EXPECT_FALSE(b.dirty());
}

class DamagedFile : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedFile, IsMovedAsideAndTheStoreStartsEmpty) {
  TempDir dir;
  auto file = dir.path() / "prefs.json";
  std::ofstream(file, std::ios::binary) << GetParam();
  Logged log;
  engine::Prefs p(file, log.fn());
  EXPECT_TRUE(p.values().empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("prefs.json.corrupt"), std::string::npos) << log.lines[0];
  EXPECT_EQ(read_file(dir.path() / "prefs.json.corrupt"), GetParam());
  EXPECT_FALSE(std::filesystem::exists(file));
  // The store works on: a new write replaces nothing of the damaged copy.
  p.set_int("a", 1);
  ASSERT_TRUE(p.flush());
  EXPECT_EQ(engine::Prefs(file, nullptr).get_int("a"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile,
                         ::testing::Values("{\"veskflag001\": 1, \"veskfl", "", "\x00\x01\x02garbage", "[1, 2]",
                                           "{\"a\": \"text\"}", "{\"a\": 1.5}", "{\"a\": 99999999999}",
                                           "{\"a\": 18446744073709551615}", "{\"a\": 1e400}", "{\"\xff\": 1}"));

struct OddFile {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;  // puts something at the store's path
};

class NotARegularFile : public ::testing::TestWithParam<OddFile> {};

// A pipe would block the start and a link to an endless device would fill memory: each is
// kept aside unread, like a damaged file.
TEST_P(NotARegularFile, IsKeptAsideUnreadAndTheStoreStartsEmpty) {
  TempDir dir;
  auto file = dir.path() / "prefs.json";
  GetParam().make(file);
  Logged log;
  engine::Prefs p(file, log.fn());
  EXPECT_TRUE(p.values().empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("moved to prefs.json.corrupt"), std::string::npos) << log.lines[0];
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() / "prefs.json.corrupt")));
  p.set_int("a", 1);
  ASSERT_TRUE(p.flush());
  EXPECT_EQ(engine::Prefs(file, nullptr).get_int("a"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotARegularFile,
    ::testing::Values(
        OddFile{"Pipe", [](auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        OddFile{"LinkToAnEndlessDevice", [](auto& f) { std::filesystem::create_symlink("/dev/zero", f); }},
        OddFile{"Folder", [](auto& f) { std::filesystem::create_directory(f); }},
        OddFile{"TooLarge", [](auto& f) {
                  std::ofstream(f, std::ios::binary) << "{\"a\": 1" << std::string(engine::Prefs::kMaxFileBytes, ' ') << "}";
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, ATempFileLeftByAnInterruptedWriteIsRemovedAtStart) {
  TempDir dir;
  auto file = dir.path() / "prefs.json";
  std::ofstream(file) << "{\"k\": 3}";
  std::ofstream(dir.path() / "prefs.json.tmp") << "{\"k\": ";
  engine::Prefs p(file, nullptr);
  EXPECT_EQ(p.get_int("k"), 3);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.tmp"));
}

// Fails the n-th system call of a write (counting from 0), as a crash there would.
class FailingOps : public engine::FileOps {
 public:
  explicit FailingOps(int fail_at) : fail_at_(fail_at) {}
  int calls = 0;
  int open(const char* path, int flags, int mode) override { return hit() ? -1 : engine::FileOps::open(path, flags, mode); }
  ssize_t write(int fd, const void* d, size_t n) override { return hit() ? -1 : engine::FileOps::write(fd, d, n); }
  int fsync(int fd) override { return hit() ? -1 : engine::FileOps::fsync(fd); }
  int close(int fd) override {
    // The descriptor is closed either way, as close(2) does even when it reports an error.
    bool fail = hit();
    int rc = engine::FileOps::close(fd);
    return fail ? -1 : rc;
  }
  int rename(const char* a, const char* b) override { return hit() ? -1 : engine::FileOps::rename(a, b); }

 private:
  bool hit() {
    if (calls++ != fail_at_) return false;
    errno = EIO;
    return true;
  }
  int fail_at_;
};

TEST(Prefs, AWriteFailingAtAnyCallLeavesOldOrNewContents) {
  // open, write, fsync, close, rename, open folder, fsync folder, close folder
  for (int fail_at = 0; fail_at < 8; ++fail_at) {
    SCOPED_TRACE("failing call " + std::to_string(fail_at));
    TempDir dir;
    auto file = dir.path() / "prefs.json";
    {
      engine::Prefs old(file, nullptr);
      old.set_int("k", 1);
      ASSERT_TRUE(old.flush());
    }
    std::string before = read_file(file);
    FailingOps ops(fail_at);
    Logged log;
    engine::Prefs p(file, log.fn(), ops);
    p.set_int("k", 2);
    bool ok = p.flush();
    std::string after = read_file(file);
    int seen = engine::Prefs(file, nullptr).get_int("k");
    if (fail_at <= 4) {
      // Up to the rename nothing has been committed: old contents, store still dirty, one line.
      EXPECT_FALSE(ok);
      EXPECT_EQ(after, before);
      EXPECT_EQ(seen, 1);
      EXPECT_TRUE(p.dirty());
      EXPECT_EQ(log.lines.size(), 1u);
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.tmp"));
      EXPECT_EQ(p.writes(), 0);  // a host copying the folder elsewhere has nothing new to copy
      // The next frame's flush succeeds.
      EXPECT_TRUE(p.flush());
      EXPECT_EQ(engine::Prefs(file, nullptr).get_int("k"), 2);
      EXPECT_EQ(p.writes(), 1);
    } else {
      // After the rename the new contents are in place; flushing the folder is best effort.
      EXPECT_TRUE(ok);
      EXPECT_EQ(seen, 2);
      EXPECT_EQ(p.writes(), 1);
    }
  }
}

// A store that cannot write says so once, not on every frame's retry; once it has
// written again, a new failure is worth a new line.
TEST(Prefs, AStoreThatKeepsFailingSaysWillRetryOnce) {
  class BrokenDisk : public engine::FileOps {
   public:
    bool broken = true;
    int open(const char* path, int flags, int mode) override {
      if (!broken) return engine::FileOps::open(path, flags, mode);
      errno = EACCES;
      return -1;
    }
  };
  TempDir dir;
  BrokenDisk ops;
  Logged log;
  engine::Prefs p(dir.path() / "prefs.json", log.fn(), ops);
  for (int i = 0; i < 10; ++i) {
    p.set_int("k", i);
    EXPECT_FALSE(p.flush());
  }
  ASSERT_EQ(log.lines.size(), 1u) << "one line for a run of failed writes";
  EXPECT_NE(log.lines[0].find("will retry"), std::string::npos) << log.lines[0];
  ops.broken = false;
  EXPECT_TRUE(p.flush());
  EXPECT_EQ(engine::Prefs(dir.path() / "prefs.json", nullptr).get_int("k"), 9);
  ops.broken = true;
  p.set_int("k", 10);
  EXPECT_FALSE(p.flush());
  EXPECT_EQ(log.lines.size(), 2u) << "a failure after a good write is logged again";
}

TEST(Prefs, EngineWritesAtTheEndOfAFrameThatChangedIt) {
  testing_support::FixtureContent content;
  content.scene("empty", R"({"objects": []})");
  testing_support::TestGame game(content.path());
  game.load("empty");
  auto file = game.data_dir() / "prefs.json";
  game.frames(1);
  EXPECT_FALSE(std::filesystem::exists(file));  // nothing changed, nothing written
  EXPECT_EQ(game.engine().prefs().writes(), 0);
  game.engine().prefs().set_int("x", 5);
  game.frames(1);
  EXPECT_EQ(engine::Prefs(file, nullptr).get_int("x"), 5);
  game.frames(2);
  EXPECT_EQ(game.engine().prefs().writes(), 1);  // one write for one change
}

}  // namespace
}  // namespace engine_tests
