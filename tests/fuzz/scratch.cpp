// The scratch folder the fuzz targets write their inputs into.
#include <unistd.h>

#include <string>

#include "tests/fuzz/targets.h"

namespace fuzz {

namespace {

struct Scratch {
  std::filesystem::path path;
  Scratch() : path(std::filesystem::temp_directory_path() / ("escape-room-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::filesystem::path& scratch() {
  static Scratch s;
  return s.path;
}

}  // namespace fuzz
