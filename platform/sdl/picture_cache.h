// Pictures of the content folder as textures: loaded on first use, decoded ahead when a
// frame names them as likely next, and kept under a cap in bytes; what is on screen and
// what the current view leads to are kept, the least recently used of the rest go first.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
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
  std::size_t peak_bytes = 0;  // most held at any moment, pictures decoded and not yet taken in included
  std::size_t entries = 0;
  long loads = 0;              // decoded on the main thread while a frame waited
  long decodes = 0;            // every decode, ahead or waited for
  long prefetched = 0;         // decoded ahead and kept
  long prefetch_hits = 0;      // first used after being decoded ahead
  long evictions = 0;
  long textures_reused = 0;    // an evicted texture refilled instead of a new one made
};

// How pictures named as likely next are decoded.
enum class Prefetching {
  Worker,     // on a worker thread, as many as it manages between frames
  PerFrame,   // on the calling thread, one per begin_frame (where there are no threads)
};

class PictureCache {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // `art_dir` is the folder that picture names are relative to.
  PictureCache(SDL_Renderer* renderer, std::filesystem::path art_dir, std::size_t cap_bytes, LogFn log,
               Prefetching mode = Prefetching::Worker);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // A part of a picture, in pixels of the size it is kept at.
  struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Area&) const = default;
  };
  struct Use {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // of the picture as kept, transparent margins included
    bool opaque = true;
    bool placeholder = false;
    // What the texture holds of it: the whole, or, for a picture with wide transparent
    // margins (an overlay over the whole canvas), the part inside them.
    Area kept;
  };

  // Once per frame, before its pictures: takes in what was decoded ahead (one texture a
  // frame that draws, so that no such frame pays for several). `same_as_last`: the frame
  // shows again what the last one drew without drawing it, and its pictures stay on screen.
  void begin_frame(bool same_as_last = false);
  // The picture drawn so that the whole of it covers `px_w` x `px_h` output pixels:
  // textures are kept no larger than that (nor than the file). A picture that cannot
  // be read gives the placeholder and one log line.
  Use get(const std::string& picture, float px_w, float px_h);
  // A picture likely to be shown next, to be drawn over `px_w` x `px_h` output pixels.
  struct Next {
    std::string picture;
    float px_w = 0, px_h = 0;
  };
  // Pictures likely to be shown next, most likely first, each at the size given unless
  // it was drawn before at another. Replaces the previous list; only as many are decoded
  // as fit beside what is on screen.
  void prefetch(const std::vector<Next>& pictures);
  // Pictures a frame is about to draw, each over the output pixels given: those not held
  // at a size good enough are decoded now, side by side on several threads, so that a
  // frame missing several waits for about the slowest of them rather than their sum.
  // The per-frame mode (no threads) leaves them to get(). `meanwhile` runs on the calling
  // thread while the others decode (the frame's other preparations).
  void load_now(const std::vector<Next>& pictures, const std::function<void()>& meanwhile = {});
  // True when the picture is known to have no transparency: from the picture held, else
  // from its file's header (read once). False when unknown or unreadable.
  bool opaque(const std::string& picture);
  // Waits until nothing is left to decode ahead (tests and benchmarks); in the per-frame
  // mode decodes what is queued now.
  void drain();

  bool holds(const std::string& picture) const { return entries_.count(picture) > 0; }
  std::size_t cap_bytes() const { return cap_; }
  // A new cap (the window changed size); takes effect as pictures come and go.
  void set_cap(std::size_t cap_bytes) { cap_ = cap_bytes; }
  const PictureCacheStats& stats() const { return stats_; }
  // How often each picture was decoded (tests: nothing twice while a view stays).
  const std::map<std::string, int>& decode_counts() const { return decode_counts_; }

  // The file a picture name stands for: the name itself, or the same name with the
  // other of .png / .webp when only that one exists. Empty for names leaving the folder.
  static std::filesystem::path resolve(const std::filesystem::path& art_dir, const std::string& picture);

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0, native_width = 0, native_height = 0;
    Area kept;  // what the texture holds
    bool opaque = true;
    std::size_t bytes = 0;
    long drawn = -1;  // the frame that last drew it; -1 for never
    bool from_prefetch = false;
    std::list<std::string>::iterator order;  // in lru_, most recent first
  };
  struct Decoded {
    std::string picture;
    SDL_Surface* surface = nullptr;  // 32-bit, already scaled, cut to `kept`
    int width = 0, height = 0;       // scaled, before the cut
    Area kept;
    int native_width = 0, native_height = 0;
    bool opaque = true;
    std::string error;
  };
  struct Job {
    std::string picture;
    float px_w = 0, px_h = 0;
    std::size_t bytes = 0;  // what its decode is expected to hold
  };
  // Who a picture is kept for, from least to most: what may go to make room for whom.
  enum class Keep { Nobody, Neighbour, LastFrame, ThisFrame };

  // `scratch` is a buffer of the decoding thread, reused from picture to picture.
  static Decoded decode(const std::filesystem::path& art_dir, const Job& job, SDL_Surface*& scratch);
  // A still WebP decoded straight into the surface it is kept in, scaled by the decoder:
  // false when the file is none (another reader takes it), true with `d.error` set when
  // it is one that cannot be decoded.
  static bool decode_webp(const std::filesystem::path& file, const Job& job, Decoded& d);
  // The size it is kept at noted, then its transparent margins cut.
  static void finish(Decoded& d);
  void worker_loop();
  void decode_one_queued();
  // Moves decoded pictures in, at most `limit` of those decoded ahead; `needed` (a
  // picture a frame waits for) is always taken, and kept even when no longer wanted.
  void take_decoded(const std::string& needed, int limit);
  Keep keep_of(const std::string& picture, const Entry& e) const;
  // Bytes of pictures being decoded ahead or waiting to be taken in (under the lock).
  std::size_t pending_bytes_locked() const;
  // Notes the most held at once: the textures and what is decoded beside them.
  void note_peak(std::size_t beside);
  // A held picture is good enough to be drawn over `px_w` x `px_h` output pixels.
  static bool big_enough(const Entry& e, float px_w, float px_h);
  // Counts a decode and notes its file's size; false (and logged once) when it failed.
  bool counted(const Decoded& d);
  // Takes in a picture decoded for the frame being drawn.
  void take_loaded(Decoded& d);
  // Evicts pictures kept for less than `for_whom` until `bytes` more fit; evicts nothing
  // and says false when even that would not make them fit.
  bool make_room(std::size_t bytes, Keep for_whom);
  // Evicts pictures kept for nobody, least recently drawn first, until `bytes` more fit
  // or none is left; their buffers go back at once.
  void give_up_unkept(std::size_t bytes);
  void insert(Decoded& d, bool from_prefetch);
  void forget(const std::string& picture, bool keep_texture);
  SDL_Texture* texture_for(SDL_Surface* surface);
  void touch(Entry& e);
  Use placeholder();
  void fail_once(const std::string& picture, const std::string& why);
  std::size_t expected_bytes(const Job& job) const;

  SDL_Renderer* renderer_;
  std::filesystem::path art_dir_;
  std::size_t cap_;
  LogFn log_;
  Prefetching mode_;
  long frame_ = 0;
  PictureCacheStats stats_;
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> lru_;
  std::set<std::string> failed_;
  std::vector<std::string> wanted_;                      // the current prefetch list, in order
  std::set<std::string> too_big_;                        // of that list, decoded and found not to fit
  std::map<std::string, std::pair<int, int>> native_;    // sizes of files decoded before
  std::map<std::string, double> kept_share_;              // of those, the share of pixels kept
  std::map<std::string, std::pair<float, float>> drawn_at_;  // output pixels each was last drawn over
  std::map<std::string, int> decode_counts_;
  std::map<std::string, bool> opaque_files_;  // what file headers said
  std::vector<SDL_Texture*> spare_;  // evicted while making room, refilled by the next insert
  SDL_Texture* placeholder_ = nullptr;
  SDL_Surface* main_scratch_ = nullptr;
  bool warned_over_cap_ = false;

  // Shared with the worker.
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job> queue_;
  std::string in_flight_;
  std::size_t in_flight_bytes_ = 0;
  std::vector<Decoded> results_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace platform::sdl
