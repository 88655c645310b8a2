// Reading JSON files: regular files of a bounded size only, every parse failure one line.
#include "platform/json_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/printable.h"

namespace platform {

namespace {

JsonFile refused(JsonFile::Status status, const std::string& why) {
  JsonFile out;
  out.status = status;
  out.error = printable(why);
  return out;
}

}  // namespace

JsonFile read_json_file(const std::filesystem::path& file, std::size_t max_bytes) {
  // Opened without blocking, so that a pipe in the file's place cannot hold the start.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    return refused(err == ENOENT ? JsonFile::Missing : JsonFile::Refused, std::string("cannot be read (") + std::strerror(err) + ")");
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refused(JsonFile::Refused, "is not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    ::close(fd);
    return refused(JsonFile::Refused, "is larger than " + std::to_string(max_bytes) + " bytes");
  }
  std::string bytes;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return refused(JsonFile::Refused, std::string("cannot be read (") + std::strerror(err) + ")");
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    // The file may grow after the size was read.
    if (bytes.size() > max_bytes) {
      ::close(fd);
      return refused(JsonFile::Refused, "is larger than " + std::to_string(max_bytes) + " bytes");
    }
  }
  ::close(fd);
  JsonFile out;
  try {
    out.doc = nlohmann::json::parse(bytes);
  } catch (const nlohmann::json::exception& e) {
    return refused(JsonFile::Refused, std::string("bad JSON: ") + e.what());
  }
  return out;
}

}  // namespace platform
