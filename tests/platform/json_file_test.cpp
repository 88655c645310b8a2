// Reading JSON from outside: regular files of a bounded size, every failure one line.
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/json_file.h"
#include "platform/printable.h"
#include "tests/support/test_game.h"

namespace {

using platform::JsonFile;
using testing_support::TempDir;

struct Case {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;  // makes the file at this path
  JsonFile::Status status;
  const char* error;  // a part of the error line
};

void write(const std::filesystem::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class ReadJsonFile : public ::testing::TestWithParam<Case> {};

TEST_P(ReadJsonFile, ReadsOnlyWhatIsSafeToRead) {
  TempDir dir;
  auto file = dir.path() / "f.json";
  GetParam().make(file);
  JsonFile got = platform::read_json_file(file, 1000);
  EXPECT_EQ(got.status, GetParam().status) << got.error;
  EXPECT_NE(got.error.find(GetParam().error), std::string::npos) << got.error;
  EXPECT_EQ(platform::printable(got.error), got.error);
  if (got.status == JsonFile::Ok) EXPECT_EQ(got.doc["a"], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadJsonFile,
    ::testing::Values(
        Case{"Sound", [](auto& p) { write(p, "{\"a\": 1}"); }, JsonFile::Ok, ""},
        Case{"Missing", [](auto&) {}, JsonFile::Missing, "cannot be read"},
        Case{"BadJson", [](auto& p) { write(p, "{\"a\": "); }, JsonFile::Refused, "bad JSON"},
        Case{"NumberBeyondADouble", [](auto& p) { write(p, "{\"a\": 1e400}"); }, JsonFile::Refused, "bad JSON"},
        Case{"NotUtf8", [](auto& p) { write(p, "{\"a\": \"\xff\x1b\"}"); }, JsonFile::Refused, "bad JSON"},
        Case{"TooLarge", [](auto& p) { write(p, "{\"a\": 1" + std::string(2000, ' ') + "}"); }, JsonFile::Refused,
             "larger than 1000 bytes"},
        Case{"Folder", [](auto& p) { std::filesystem::create_directory(p); }, JsonFile::Refused, "not a regular file"},
        // A pipe with no writer would block a plain open for ever.
        Case{"Pipe", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, JsonFile::Refused, "not a regular file"},
        // A link to an endless device is read no further than its first byte.
        Case{"LinkToAnEndlessDevice", [](auto& p) { std::filesystem::create_symlink("/dev/zero", p); }, JsonFile::Refused,
             "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
