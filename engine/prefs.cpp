// Preference store: load with damage recovery, atomic write-behind.
#include "engine/prefs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include <nlohmann/json.hpp>

#include "engine/json_number.h"
#include "platform/json_file.h"
#include "platform/printable.h"

namespace engine {

// Keeps integers in memory and mirrors them to one JSON file. The constructor loads the file,
// set_int changes only the map and marks it dirty, and nothing reaches the disk until flush is
// called. A flush writes the whole map, not just the changes, and clears the dirty mark only once
// the new file is in place. The system calls of a write go through ops_, which is held by
// reference and must outlive the store.
Prefs::Prefs(std::filesystem::path file, LogFn log, FileOps& ops)
    : file_(std::move(file)), log_(std::move(log)), ops_(ops) {
  load();
}

namespace {

// Only the store's own key names are quoted in full; anything stranger is cut short.
std::string key_for_message(const std::string& key) {
  return platform::printable(key.size() > 64 ? key.substr(0, 64) + "..." : key);
}

}  // namespace

void Prefs::load() {
  std::error_code ec;
  // A temp file left by a write that was cut short: the rename never happened, so the
  // store itself is whole. Only a regular file is removed.
  auto tmp = file_;
  tmp += ".tmp";
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(tmp, ec))) std::filesystem::remove(tmp, ec);

  auto file = platform::read_json_file(file_, kMaxFileBytes);
  if (file.status == platform::JsonFile::Missing) return;
  std::string reason = file.error;
  // Filled apart from values_, so one bad entry rejects the whole file and none of its earlier
  // entries are kept.
  std::map<std::string, int> values;
  if (reason.empty() && !file.doc.is_object()) reason = "not a JSON object";
  for (auto it = file.doc.begin(); reason.empty() && it != file.doc.end(); ++it) {
    if (!it.value().is_number_integer()) reason = "value of \"" + key_for_message(it.key()) + "\" is not an integer";
    else if (auto v = json_number<int>(it.value())) values[it.key()] = *v;
    else reason = "value of \"" + key_for_message(it.key()) + "\" is out of range";
  }
  if (reason.empty()) {
    values_ = std::move(values);
    return;
  }
  auto aside = file_;
  aside += ".corrupt";
  std::filesystem::rename(file_, aside, ec);
  if (log_)
    log_("preferences: " + file_.string() + " is damaged (" + reason + "); moved to " + aside.filename().string() +
         (ec ? " failed: " + ec.message() : "") + "; starting with nothing stored");
}

int Prefs::get_int(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void Prefs::set_int(const std::string& key, int value) {
  auto it = values_.find(key);
  // An equal value costs no write. Storing 0 under a missing key still counts as a change, because
  // has_key tells the two apart.
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  dirty_ = true;
}

bool Prefs::flush() {
  if (!dirty_) return true;
  nlohmann::json doc(values_);
  if (!write_file(doc.dump(1) + "\n")) return false;
  ++writes_;
  dirty_ = false;
  failing_ = false;
  last_error_.clear();
  return true;
}

bool Prefs::write_file(const std::string& bytes) {
  auto tmp = file_;
  tmp += ".tmp";
  auto fail = [&](const char* step, int fd) {
    // Saved first, since the close and remove below may overwrite errno before the message is
    // built.
    int err = errno;
    if (fd >= 0) ops_.close(fd);
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    last_error_ = std::string(step) + ": " + std::strerror(err);
    if (!failing_ && log_) log_("preferences: could not write " + file_.string() + " (" + last_error_ + "); will retry");
    failing_ = true;
    return false;
  };
  int fd = ops_.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open", -1);
  size_t done = 0;
  // A write may take only part of the data: if 60 of 100 bytes go out, the next round starts at
  // byte 60 with 40 left. An interrupted call is repeated, and a result of zero ends the loop as a
  // failure instead of spinning.
  while (done < bytes.size()) {
    ssize_t n = ops_.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("write", fd);
    done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename, or a power loss could leave the store's name on an
  // incomplete file.
  if (ops_.fsync(fd) != 0) return fail("fsync", fd);
  // After a failed close the descriptor is not closed again, hence the -1.
  if (ops_.close(fd) != 0) return fail("close", -1);
  if (ops_.rename(tmp.c_str(), file_.c_str()) != 0) return fail("rename", -1);
  // The rename is the commit point; flushing the folder makes it survive power loss.
  int dir = ops_.open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  // Trouble with the folder is not reported as a failure, as the new file is already in place.
  if (dir >= 0) {
    ops_.fsync(dir);
    ops_.close(dir);
  }
  return true;
}

}  // namespace engine
