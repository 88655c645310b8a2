// Pictures of the content folder as textures: loaded on first use, decoded ahead on
// a worker thread when a frame names them as likely next, and kept under a cap in
// bytes with the least recently used out first.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform::sdl {

struct PictureCacheStats {
  std::size_t bytes = 0;       // texture bytes held now
  std::size_t peak_bytes = 0;  // most held at any moment
  std::size_t entries = 0;
  long loads = 0;              // decoded while a frame waited
  long prefetched = 0;         // decoded ahead and kept
  long prefetch_hits = 0;      // first used after being decoded ahead
  long evictions = 0;
};

class PictureCache {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // `art_dir` is the folder that picture names are relative to.
  PictureCache(SDL_Renderer* renderer, std::filesystem::path art_dir, std::size_t cap_bytes, LogFn log);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  struct Use {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // of the texture
    bool opaque = true;
    bool placeholder = false;
  };

  // Once per drawn frame: takes in what the worker decoded since the last frame.
  void begin_frame();
  // The picture drawn so that the whole of it covers `px_w` x `px_h` output pixels:
  // textures are kept no larger than that (nor than the file). A picture that cannot
  // be read gives the placeholder and one log line.
  Use get(const std::string& picture, float px_w, float px_h);
  // Pictures likely to be shown next; `scale` is output pixels per picture pixel
  // (pictures are made at canvas size). Replaces the previous list.
  void prefetch(const std::vector<std::string>& pictures, float scale);
  // Waits until the worker has nothing left to do (tests and benchmarks).
  void drain();

  bool holds(const std::string& picture) const { return entries_.count(picture) > 0; }
  std::size_t cap_bytes() const { return cap_; }
  const PictureCacheStats& stats() const { return stats_; }

  // The file a picture name stands for: the name itself, or the same name with the
  // other of .png / .webp when only that one exists. Empty for names leaving the folder.
  static std::filesystem::path resolve(const std::filesystem::path& art_dir, const std::string& picture);

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0, native_width = 0, native_height = 0;
    bool opaque = true;
    std::size_t bytes = 0;
    long last_used = -1;
    bool from_prefetch = false;
    std::list<std::string>::iterator order;  // in lru_, most recent first
  };
  struct Decoded {
    std::string picture;
    SDL_Surface* surface = nullptr;  // 32-bit, already scaled
    int native_width = 0, native_height = 0;
    bool opaque = true;
    std::string error;
  };
  struct Job {
    std::string picture;
    float px_w = 0, px_h = 0;  // 0: from `scale`
    float scale = 1;
  };

  static Decoded decode(const std::filesystem::path& art_dir, const Job& job);
  void worker_loop();
  // Moves the worker's results in; `needed` (a picture a frame waits for) is kept even
  // when it is no longer on the prefetch list.
  void take_decoded(const std::string& needed);
  bool make_room(std::size_t bytes, bool spare_prefetch);
  void insert(Decoded& d, bool from_prefetch);
  void forget(const std::string& picture);
  void touch(Entry& e, const std::string& picture);
  Use placeholder();
  void fail_once(const std::string& picture, const std::string& why);

  SDL_Renderer* renderer_;
  std::filesystem::path art_dir_;
  std::size_t cap_;
  LogFn log_;
  long frame_ = 0;
  PictureCacheStats stats_;
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> lru_;
  std::set<std::string> failed_;
  std::set<std::string> wanted_;   // the current prefetch list
  std::set<std::string> skipped_;  // of that list, what did not fit
  SDL_Texture* placeholder_ = nullptr;
  bool warned_over_cap_ = false;

  // Shared with the worker.
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job> queue_;
  std::string in_flight_;
  std::vector<Decoded> results_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace platform::sdl
