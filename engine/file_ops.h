// The few system calls the preference store makes, behind an interface so that
// tests can fail any one of them and see what a crash at that point leaves.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace engine {

class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int open(const char* path, int flags, int mode);
  virtual ssize_t write(int fd, const void* data, size_t size);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);

  static FileOps& system();
};

}  // namespace engine
