// Preference store: load with damage recovery, atomic write-behind.
#include "engine/prefs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

Prefs::Prefs(std::filesystem::path file, LogFn log, FileOps& ops)
    : file_(std::move(file)), log_(std::move(log)), ops_(ops) {
  load();
}

void Prefs::load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string reason;
  std::map<std::string, int> values;
  try {
    auto doc = nlohmann::json::parse(buffer.str());
    if (!doc.is_object()) throw std::runtime_error("not a JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (!it.value().is_number_integer()) throw std::runtime_error("value of \"" + it.key() + "\" is not an integer");
      long v = it.value().get<long>();
      if (v < INT32_MIN || v > INT32_MAX) throw std::runtime_error("value of \"" + it.key() + "\" is out of range");
      values[it.key()] = static_cast<int>(v);
    }
  } catch (const std::exception& e) {
    reason = e.what();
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
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  dirty_ = true;
}

bool Prefs::flush() {
  if (!dirty_) return true;
  nlohmann::json doc(values_);
  if (!write_file(doc.dump(1) + "\n")) return false;
  dirty_ = false;
  failing_ = false;
  return true;
}

bool Prefs::write_file(const std::string& bytes) {
  auto tmp = file_;
  tmp += ".tmp";
  auto fail = [&](const char* step, int fd) {
    int err = errno;
    if (fd >= 0) ops_.close(fd);
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    if (!failing_ && log_) log_(std::string("preferences: could not write ") + file_.string() + " (" + step + ": " + std::strerror(err) + "); will retry");
    failing_ = true;
    return false;
  };
  int fd = ops_.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open", -1);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ops_.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("write", fd);
    done += static_cast<size_t>(n);
  }
  if (ops_.fsync(fd) != 0) return fail("fsync", fd);
  if (ops_.close(fd) != 0) return fail("close", -1);
  if (ops_.rename(tmp.c_str(), file_.c_str()) != 0) return fail("rename", -1);
  // The rename is the commit point; flushing the folder makes it survive power loss.
  int dir = ops_.open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dir >= 0) {
    ops_.fsync(dir);
    ops_.close(dir);
  }
  return true;
}

}  // namespace engine
