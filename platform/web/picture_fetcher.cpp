// Picture fetching (names resolved against the server's index, files fetched once) and
// the sounds still on their way.
#include "platform/web/picture_fetcher.h"

#include <fstream>
#include <memory>

#include "platform/web/browser.h"

namespace platform::web {

namespace {

std::set<std::string> read_index(const std::filesystem::path& index) {
  std::set<std::string> out;
  std::ifstream in(index);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.insert(line);
  return out;
}

}  // namespace

PictureFetcher::PictureFetcher(std::filesystem::path art_dir, const std::filesystem::path& index, std::string url_base)
    : art_dir_(std::move(art_dir)), url_base_(std::move(url_base)), files_(read_index(index)) {}

std::function<bool(const std::string&)> clips_arriving(const std::filesystem::path& content_dir,
                                                       const std::filesystem::path& index) {
  auto waiting = std::make_shared<std::set<std::string>>(read_index(index));
  return [waiting, content_dir](const std::string& clip) {
    if (!waiting->count(clip)) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(content_dir / clip, ec)) return true;
    waiting->erase(clip);
    return false;
  };
}

std::string PictureFetcher::file_for(const std::string& picture) const {
  if (files_.count(picture)) return picture;
  std::filesystem::path other(picture);
  std::string ext = other.extension().string();
  if (ext != ".png" && ext != ".webp") return "";
  other.replace_extension(ext == ".png" ? ".webp" : ".png");
  return files_.count(other.string()) ? other.string() : "";
}

bool PictureFetcher::ready(const std::string& picture, bool on_screen) {
  if (here_.count(picture)) return true;
  std::string file = file_for(picture);
  // Not on the server: the picture cache reports it as it would any missing picture.
  if (file.empty()) return true;
  std::error_code ec;
  std::filesystem::path local = art_dir_ / file;
  if (std::filesystem::is_regular_file(local, ec)) {
    here_.insert(picture);
    return true;
  }
  // What the frame draws goes first; pictures ahead wait until it has all arrived.
  if (on_screen) screen_waiting_ = true;
  if (on_screen || !screen_waiting_) fetch_file(url_base_ + file, local.string());
  return false;
}

}  // namespace platform::web
