// FileOps on the real file system (POSIX calls).
#include "engine/file_ops.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

// Passes each operation straight to its system call, so failures come back as -1 with errno set
// and a write may be short; system() shares one instance, built on first use.
int FileOps::open(const char* path, int flags, int mode) { return ::open(path, flags, mode); }
ssize_t FileOps::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileOps::fsync(int fd) { return ::fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const char* from, const char* to) { return std::rename(from, to); }

FileOps& FileOps::system() {
  static FileOps ops;
  return ops;
}

}  // namespace engine
