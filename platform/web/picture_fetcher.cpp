// Picture fetching (names resolved against the server's index, files fetched once) and
// the sounds still on their way.
#include "platform/web/picture_fetcher.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/web/browser.h"

namespace platform::web {

namespace {

// Read whole and cut at the line ends: read line by line from a stream, the picture index
// took milliseconds of the start.
std::set<std::string> read_index(const std::filesystem::path& index) {
  std::set<std::string> out;
  std::string text;
  if (std::FILE* f = std::fopen(index.c_str(), "rb")) {
    char buf[1 << 14];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
  }
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) out.emplace(text, at, end - at);
    at = end + 1;
  }
  return out;
}

}  // namespace

PictureFetcher::PictureFetcher(std::filesystem::path art_dir, const std::filesystem::path& index, std::string url_base)
    : art_dir_(std::move(art_dir)), url_base_(std::move(url_base)), files_(read_index(index)) {}

std::function<bool(const std::string&)> clips_arriving(const std::filesystem::path& content_dir,
                                                       const std::filesystem::path& package,
                                                       const std::filesystem::path& fetched) {
  auto waiting = std::make_shared<std::set<std::string>>(read_index(package));
  auto to_fetch = read_index(fetched);
  waiting->insert(to_fetch.begin(), to_fetch.end());
  auto on_demand = std::make_shared<std::set<std::string>>(std::move(to_fetch));
  return [waiting, on_demand, content_dir](const std::string& clip) {
    if (!waiting->count(clip)) return false;
    std::error_code ec;
    std::filesystem::path local = content_dir / clip;
    if (std::filesystem::is_regular_file(local, ec)) {
      waiting->erase(clip);
      return false;
    }
    // Asked for again each frame while it is on its way; the fetch is started once.
    if (on_demand->count(clip)) fetch_file(clip, local.string());
    return true;
  };
}

std::function<bool()> files_arriving(const std::filesystem::path& content_dir, const std::filesystem::path& index) {
  auto waiting = std::make_shared<std::set<std::string>>(read_index(index));
  return [waiting, content_dir] {
    std::error_code ec;
    for (auto it = waiting->begin(); it != waiting->end();)
      it = std::filesystem::is_regular_file(content_dir / *it, ec) ? waiting->erase(it) : std::next(it);
    return !waiting->empty();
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
