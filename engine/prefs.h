// The preference store: integers by string key, kept in one JSON file in the data folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/file_ops.h"

namespace engine {

class Prefs {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // Largest store file read; a larger one is treated as damaged.
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  // Reads `file` if it exists. A damaged file (bad JSON, not a regular file, larger
  // than kMaxFileBytes) is moved aside to `<file>.corrupt`, one line is logged, and
  // the store starts empty. A `<file>.tmp` left by an interrupted write is removed.
  Prefs(std::filesystem::path file, LogFn log, FileOps& ops = FileOps::system());

  int get_int(const std::string& key) const;  // 0 when the key is missing
  bool has_key(const std::string& key) const { return values_.count(key) != 0; }
  void set_int(const std::string& key, int value);
  bool dirty() const { return dirty_; }
  // How many times the file was written (a host that mirrors the folder elsewhere,
  // as a browser does into its storage, copies it after each).
  long writes() const { return writes_; }

  // Writes the file if anything changed: a temp file, flushed to disk, renamed over
  // the old one, then the folder flushed. On failure the store stays dirty (the next
  // flush tries again), the old file is untouched and one line is logged.
  bool flush();

  // Why the last flush failed ("rename: No space left on device"); empty after a success.
  const std::string& last_error() const { return last_error_; }

  const std::filesystem::path& file() const { return file_; }
  const std::map<std::string, int>& values() const { return values_; }

 private:
  void load();
  bool write_file(const std::string& bytes);

  std::filesystem::path file_;
  LogFn log_;
  FileOps& ops_;
  std::map<std::string, int> values_;
  bool dirty_ = false;
  long writes_ = 0;
  bool failing_ = false;
  std::string last_error_;  // the last write failed (logged once per run of failures)
};

}  // namespace engine
