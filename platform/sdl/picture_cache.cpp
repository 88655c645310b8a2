// Picture loading through SDL_image, downscaled to the size drawn, under a byte cap.
#include "platform/sdl/picture_cache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>
#if __has_include(<webp/decode.h>)
#include <webp/decode.h>
#define PICTURE_CACHE_WEBP 1
#endif

namespace platform::sdl {

namespace {

// Textures within this much of the size asked for are good enough.
constexpr float kSizeSlack = 1.1f;
// Decoded pictures waiting to become textures: the worker stops this far ahead, so
// that a long list of neighbours does not sit in memory beside the cache.
constexpr std::size_t kMaxWaiting = 2;

std::size_t texture_bytes(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

// A picture of `nw` x `nh` kept so that it covers `px_w` x `px_h`, never larger than the file.
std::pair<int, int> fitted_size(int nw, int nh, float px_w, float px_h) {
  float f = std::min(1.0f, std::max(px_w / static_cast<float>(nw), px_h / static_cast<float>(nh)));
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(nw) * f))),
          std::max(1, static_cast<int>(std::lround(static_cast<float>(nh) * f)))};
}

// No picture of the game comes near these; one beyond them is refused before decoding.
constexpr std::uintmax_t kPictureFileLimit = 64u << 20;
constexpr std::uint32_t kPictureSideLimit = 8192;
constexpr std::uint64_t kPicturePixelLimit = 8192ull * 4096;

// Reads at most `limit` bytes of a file (all of it when `limit` is 0); empty when unreadable.
std::string file_bytes(const std::filesystem::path& file, std::size_t limit = 0) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (file.empty() || !in) return {};
  auto size = static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()));
  std::string bytes(limit ? std::min(limit, size) : size, '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
  return bytes;
}

bool is_webp(const std::string& head) {
  return head.size() >= 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WEBP") == 0;
}

// A PNG's signature followed by its header chunk, whose width and height start at byte 16.
bool is_png_with_header(const std::string& head) {
  return head.size() >= 24 && head.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && head.compare(12, 4, "IHDR") == 0;
}

// Why a file is not decoded, from what it is and its first bytes; empty when it may be.
// A pipe or a device in a picture's place would hold the decode for ever; a huge file, or
// a PNG whose header claims more pixels than any picture has, would fill the memory
// before its data ran out (a WebP is decoded at the size drawn, whatever it claims).
std::string refused_unread(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return "";  // the load says it is missing
  if (!std::filesystem::is_regular_file(status)) return "not a regular file";
  if (std::filesystem::file_size(file, ec) > kPictureFileLimit)
    return "larger than " + std::to_string(kPictureFileLimit >> 20) + " MB";
  const std::string head = file_bytes(file, 24);
  if (is_webp(head)) return "";
  if (head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "not a PNG or WebP picture";
  if (!is_png_with_header(head)) return "a PNG without its header";
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
    return v;
  };
  const std::uint32_t w = be32(16), h = be32(20);
  if (w > kPictureSideLimit || h > kPictureSideLimit || std::uint64_t{w} * h > kPicturePixelLimit)
    return "a PNG of " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than a picture may have";
  return "";
}

// Threads, the calling one included, that decode the pictures a frame waits for.
constexpr std::size_t kLoadThreads = 4;

// What the start of a file says about transparency: a PNG's header and the chunks before
// its pixels, a WebP's features as its decoder reads them. Empty when it needs more of
// the file.
std::optional<bool> head_is_opaque(const std::string& head) {
  if (is_webp(head)) {
#ifdef PICTURE_CACHE_WEBP
    WebPBitstreamFeatures features;
    VP8StatusCode status = WebPGetFeatures(reinterpret_cast<const std::uint8_t*>(head.data()), head.size(), &features);
    if (status == VP8_STATUS_NOT_ENOUGH_DATA) return std::nullopt;
    return status == VP8_STATUS_OK && !features.has_alpha;
#else
    return false;
#endif
  }
  if (head.size() < 33 || !is_png_with_header(head)) return false;
  auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
  if (u8(25) != 0 && u8(25) != 2) return false;  // only grey and RGB carry no alpha of their own
  // A transparent colour comes in a tRNS chunk before the pixels.
  for (std::size_t at = 8; at + 8 <= head.size();) {
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) length = length << 8 | u8(at + i);
    if (head.compare(at + 4, 4, "tRNS") == 0) return false;
    if (head.compare(at + 4, 4, "IDAT") == 0) return true;
    at += std::size_t{12} + length;
  }
  return std::nullopt;
}

// Whether a picture file has no transparency, from its header alone: a PNG without
// alpha, palette or transparent colour; a WebP without alpha. False when unsure.
bool file_is_opaque(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;  // a pipe would hold the frame
  // Enough for the headers of any picture the game ships; then, for long chunks before
  // the pixels, more, but never a whole damaged file of any size on the frame's thread.
  constexpr std::size_t kHead = 4096, kLongHead = 1 << 20;
  std::string head = file_bytes(file, kHead);
  auto opaque = head_is_opaque(head);
  if (!opaque && head.size() == kHead) opaque = head_is_opaque(file_bytes(file, kLongHead));
  return opaque.value_or(false);
}

void free_surface(SDL_Surface*& s) {
  SDL_FreeSurface(s);
  s = nullptr;
}

// The smallest part of a 32-bit surface with alpha outside which every pixel is fully
// transparent; a 1 x 1 corner when all of it is.
PictureCache::Area visible_part(const SDL_Surface* s) {
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  Uint32 amask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    int first = 0;
    while (first < s->w && !(row[first] & amask)) ++first;
    if (first == s->w) continue;
    int last = s->w - 1;
    while (!(row[last] & amask)) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return {0, 0, 1, 1};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// A picture whose visible part is at most this share of it keeps only that part.
constexpr double kTrimShare = 0.75;

// Cuts `s` to its visible part when its transparent margins are wide; says what it kept.
PictureCache::Area trim_margins(SDL_Surface*& s) {
  PictureCache::Area whole{0, 0, s->w, s->h};
  if (!s->format->Amask) return whole;
  PictureCache::Area part = visible_part(s);
  if (static_cast<double>(part.w) * part.h > kTrimShare * s->w * s->h) return whole;
  SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, s->format->format);
  if (!cut) return whole;
  for (int y = 0; y < part.h; ++y)
    std::memcpy(static_cast<Uint8*>(cut->pixels) + static_cast<std::ptrdiff_t>(y) * cut->pitch,
                static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(part.y + y) * s->pitch + part.x * 4,
                static_cast<std::size_t>(part.w) * 4);
  SDL_FreeSurface(s);
  s = cut;
  return part;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path art_dir, std::size_t cap_bytes, LogFn log,
                           Prefetching mode)
    : renderer_(renderer), art_dir_(std::move(art_dir)), cap_(cap_bytes), log_(std::move(log)), mode_(mode) {
  if (mode_ == Prefetching::Worker) worker_ = std::thread([this] { worker_loop(); });
}

PictureCache::~PictureCache() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  for (auto& d : results_) SDL_FreeSurface(d.surface);
  for (auto& [name, e] : entries_) SDL_DestroyTexture(e.texture);
  for (SDL_Texture* t : spare_) SDL_DestroyTexture(t);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
  SDL_FreeSurface(main_scratch_);
}

std::filesystem::path PictureCache::resolve(const std::filesystem::path& art_dir, const std::string& picture) {
  std::filesystem::path rel(picture);
  if (picture.empty() || rel.is_absolute()) return {};
  for (const auto& part : rel)
    if (part == "..") return {};
  std::filesystem::path file = art_dir / rel;
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) return file;
  std::string ext = rel.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".png" || ext == ".webp") {
    std::filesystem::path other = file;
    other.replace_extension(ext == ".png" ? ".webp" : ".png");
    if (std::filesystem::is_regular_file(other, ec)) return other;
  }
  return file;  // missing: the load reports it
}

void PictureCache::finish(Decoded& d) {
  d.width = d.surface->w;
  d.height = d.surface->h;
  d.kept = trim_margins(d.surface);
}

// No surface in the file's own format beside the one kept, and no full-size copy to
// shrink when it is kept smaller.
bool PictureCache::decode_webp(const std::filesystem::path& file, const Job& job, Decoded& d) {
#ifndef PICTURE_CACHE_WEBP
  (void)file, (void)job, (void)d;
  return false;
#else
  if (!is_webp(file_bytes(file, 12))) return false;
  std::string bytes = file_bytes(file);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(data, bytes.size(), &config.input) != VP8_STATUS_OK ||
      config.input.has_animation)
    return false;
  d.native_width = config.input.width;
  d.native_height = config.input.height;
  d.opaque = !config.input.has_alpha;
  auto [w, h] = fitted_size(d.native_width, d.native_height, job.px_w, job.px_h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, d.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    d.error = SDL_GetError();
    return true;
  }
  // Both formats are B, G, R, then alpha (or unused) in memory on a little-endian machine.
  config.output.colorspace = SDL_BYTEORDER == SDL_LIL_ENDIAN ? MODE_BGRA : MODE_ARGB;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = static_cast<std::uint8_t*>(s->pixels);
  config.output.u.RGBA.stride = s->pitch;
  config.output.u.RGBA.size = static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(h);
  if (w != d.native_width || h != d.native_height) {
    config.options.use_scaling = 1;
    config.options.scaled_width = w;
    config.options.scaled_height = h;
  }
  VP8StatusCode status = WebPDecode(data, bytes.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) {
    SDL_FreeSurface(s);
    d.error = "damaged WebP (decoder status " + std::to_string(static_cast<int>(status)) + ")";
    return true;
  }
  d.surface = s;
  return true;
#endif
}


PictureCache::Decoded PictureCache::decode(const std::filesystem::path& art_dir, const Job& job, SDL_Surface*& scratch) {
  Decoded d;
  d.picture = job.picture;
  std::filesystem::path file = resolve(art_dir, job.picture);
  if (file.empty()) {
    d.error = "not a picture name below the art folder";
    return d;
  }
  if (std::string why = refused_unread(file); !why.empty()) {
    d.error = why;
    return d;
  }
  if (decode_webp(file, job, d)) {
    if (d.surface) finish(d);
    return d;
  }
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    d.error = IMG_GetError();
    return d;
  }
  d.native_width = loaded->w;
  d.native_height = loaded->h;
  Uint32 key = 0;
  bool keyed = SDL_GetColorKey(loaded, &key) == 0;
  // Palettes may carry transparency; treat them as having it.
  d.opaque = loaded->format->Amask == 0 && !keyed && !loaded->format->palette;
  Uint32 format = d.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  auto [w, h] = fitted_size(d.native_width, d.native_height, job.px_w, job.px_h);
  bool scale = w < d.native_width && h < d.native_height;

  // A picture kept smaller than its file goes through the 32-bit scratch buffer, which
  // stays mapped from one picture to the next; one kept at its own size is converted
  // straight into the surface handed over.
  SDL_Surface* full = nullptr;
  bool plain = !keyed && !loaded->format->palette;
  if (scale && plain) {
    if (scratch && (scratch->w != d.native_width || scratch->h != d.native_height || scratch->format->format != format))
      free_surface(scratch);
    if (!scratch) scratch = SDL_CreateRGBSurfaceWithFormat(0, d.native_width, d.native_height, 32, format);
    if (scratch && SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch, format,
                                     scratch->pixels, scratch->pitch) == 0)
      full = scratch;
  }
  SDL_Surface* converted = full ? nullptr : SDL_ConvertSurfaceFormat(loaded, format, 0);
  if (!full) full = converted;
  SDL_FreeSurface(loaded);
  if (!full) {
    d.error = SDL_GetError();
    return d;
  }
  if (scale) {
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (scaled && SDL_SoftStretchLinear(full, nullptr, scaled, nullptr) == 0) {
      d.surface = scaled;
    } else {
      SDL_FreeSurface(scaled);
    }
  }
  if (!d.surface) {  // kept at full size
    if (converted) {
      d.surface = converted;
      converted = nullptr;
    } else {
      d.surface = SDL_ConvertSurfaceFormat(full, format, 0);
      if (!d.surface) d.error = SDL_GetError();
    }
  }
  SDL_FreeSurface(converted);
  if (d.surface) finish(d);
  return d;
}

void PictureCache::worker_loop() {
  SDL_Surface* scratch = nullptr;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || (!queue_.empty() && results_.size() < kMaxWaiting); });
    if (stop_) break;
    Job job = queue_.front();
    queue_.pop_front();
    in_flight_ = job.picture;
    in_flight_bytes_ = job.bytes;
    lock.unlock();
    Decoded d = decode(art_dir_, job, scratch);
    lock.lock();
    in_flight_.clear();
    in_flight_bytes_ = 0;
    results_.push_back(std::move(d));
    // The scratch buffer is kept only while a run of pictures is being decoded.
    if (queue_.empty()) free_surface(scratch);
    done_.notify_all();
  }
  SDL_FreeSurface(scratch);
}

void PictureCache::decode_one_queued() {
  Job job;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    job = queue_.front();
    queue_.pop_front();
  }
  Decoded d = decode(art_dir_, job, main_scratch_);
  std::lock_guard lock(mutex_);
  results_.push_back(std::move(d));
  if (queue_.empty()) free_surface(main_scratch_);
}

void PictureCache::drain() {
  if (mode_ == Prefetching::PerFrame) {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
      }
      decode_one_queued();
    }
  }
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [this] { return (queue_.empty() && in_flight_.empty()) || results_.size() >= kMaxWaiting; });
      if (queue_.empty() && in_flight_.empty()) return;
    }
    take_decoded("", static_cast<int>(kMaxWaiting));  // the worker waits for room
  }
}

void PictureCache::take_decoded(const std::string& needed, int limit) {
  std::vector<Decoded> ready;
  {
    std::lock_guard lock(mutex_);
    note_peak(pending_bytes_locked());
    std::vector<Decoded> rest;
    int taken = 0;
    for (auto& d : results_) {
      bool take = d.picture == needed || !d.error.empty() || taken < limit;
      if (take && d.picture != needed && d.error.empty()) ++taken;
      (take ? ready : rest).push_back(std::move(d));
    }
    results_.swap(rest);
  }
  if (!ready.empty()) wake_.notify_one();
  for (auto& d : ready) {
    if (!counted(d)) continue;
    std::size_t bytes = texture_bytes(d.surface->w, d.surface->h);
    bool wanted = std::find(wanted_.begin(), wanted_.end(), d.picture) != wanted_.end();
    if (d.picture == needed && !entries_.count(d.picture)) {
      make_room(bytes, Keep::ThisFrame);
      insert(d, false);
    } else if (entries_.count(d.picture) || !wanted) {
      free_surface(d.surface);
    } else if (!make_room(bytes, Keep::Neighbour)) {
      too_big_.insert(d.picture);
      free_surface(d.surface);
    } else {
      insert(d, true);
    }
  }
}

void PictureCache::begin_frame(bool same_as_last) {
  ++frame_;
  if (same_as_last)
    for (auto& [name, e] : entries_)
      if (e.drawn == frame_ - 1) e.drawn = frame_;
  if (mode_ == Prefetching::PerFrame) decode_one_queued();
  // A frame that draws nothing has the time to take in more than one.
  take_decoded("", same_as_last ? static_cast<int>(kMaxWaiting) : 1);
  if (stats_.bytes > cap_) {  // over the cap for pictures no longer on screen: give them back
    make_room(0, Keep::Neighbour);
    for (SDL_Texture* t : std::exchange(spare_, {})) SDL_DestroyTexture(t);
  }
}

PictureCache::Keep PictureCache::keep_of(const std::string& picture, const Entry& e) const {
  if (e.drawn == frame_) return Keep::ThisFrame;
  if (e.drawn == frame_ - 1) return Keep::LastFrame;
  if (std::find(wanted_.begin(), wanted_.end(), picture) != wanted_.end()) return Keep::Neighbour;
  return Keep::Nobody;
}

std::size_t PictureCache::pending_bytes_locked() const {
  std::size_t bytes = in_flight_bytes_;
  for (const auto& j : queue_) bytes += j.bytes;
  for (const auto& d : results_)
    if (d.surface) bytes += texture_bytes(d.surface->w, d.surface->h);
  return bytes;
}

void PictureCache::note_peak(std::size_t beside) { stats_.peak_bytes = std::max(stats_.peak_bytes, stats_.bytes + beside); }

void PictureCache::give_up_unkept(std::size_t bytes) {
  std::vector<std::string> victims;
  std::size_t freed = 0;
  for (auto it = lru_.rbegin(); it != lru_.rend() && stats_.bytes - freed + bytes > cap_; ++it)
    if (const Entry& e = entries_.at(*it); keep_of(*it, e) == Keep::Nobody) {
      victims.push_back(*it);
      freed += e.bytes;
    }
  for (const auto& v : victims) {
    forget(v, false);
    ++stats_.evictions;
  }
}

bool PictureCache::make_room(std::size_t bytes, Keep for_whom) {
  if (stats_.bytes + bytes <= cap_) return true;
  // Neither what the last frame drew nor what this one draws is ever given up: the
  // next frame would only decode it again.
  Keep most = std::min(for_whom, Keep::LastFrame);
  std::vector<std::string> victims;
  std::size_t freed = 0;
  for (Keep level = Keep::Nobody; level < most && stats_.bytes - freed + bytes > cap_;
       level = static_cast<Keep>(static_cast<int>(level) + 1))
    for (auto it = lru_.rbegin(); it != lru_.rend() && stats_.bytes - freed + bytes > cap_; ++it) {
      const Entry& e = entries_.at(*it);
      if (keep_of(*it, e) != level) continue;
      victims.push_back(*it);
      freed += e.bytes;
    }
  bool fits = stats_.bytes - freed + bytes <= cap_;
  // A picture decoded ahead that would not fit anyway evicts nothing; one this frame
  // draws makes what room it can.
  if (!fits && for_whom != Keep::ThisFrame) return false;
  for (const auto& v : victims) {
    forget(v, true);
    ++stats_.evictions;
  }
  return fits;
}

SDL_Texture* PictureCache::texture_for(SDL_Surface* s) {
  Uint32 format = s->format->format;
  // A texture of the same size and format given up to make room is refilled: no new
  // buffer to map and clear for the next picture.
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    Uint32 f = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(*it, &f, &access, &w, &h) != 0 || w != s->w || h != s->h || f != format) continue;
    SDL_Texture* t = *it;
    spare_.erase(it);
    if (SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) == 0) {
      ++stats_.textures_reused;
      return t;
    }
    SDL_DestroyTexture(t);
    break;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
  if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) == 0) return t;
  if (t) SDL_DestroyTexture(t);
  return SDL_CreateTextureFromSurface(renderer_, s);
}

void PictureCache::insert(Decoded& d, bool from_prefetch) {
  SDL_Texture* texture = texture_for(d.surface);
  for (SDL_Texture* t : std::exchange(spare_, {})) SDL_DestroyTexture(t);
  int w = d.surface->w, h = d.surface->h;
  free_surface(d.surface);
  if (!texture) {
    fail_once(d.picture, std::string("cannot make a texture: ") + SDL_GetError());
    return;
  }
  SDL_SetTextureBlendMode(texture, d.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  Entry e;
  e.texture = texture;
  e.width = d.width;
  e.height = d.height;
  e.kept = d.kept;
  e.native_width = d.native_width;
  e.native_height = d.native_height;
  e.opaque = d.opaque;
  e.bytes = texture_bytes(w, h);
  kept_share_[d.picture] = static_cast<double>(w) * h / (static_cast<double>(d.width) * d.height);
  e.from_prefetch = from_prefetch;
  e.drawn = from_prefetch ? -1 : frame_;
  lru_.push_front(d.picture);
  e.order = lru_.begin();
  entries_[d.picture] = e;
  stats_.bytes += e.bytes;
  note_peak(0);
  stats_.entries = entries_.size();
  if (from_prefetch) ++stats_.prefetched;
}

void PictureCache::forget(const std::string& picture, bool keep_texture) {
  auto it = entries_.find(picture);
  if (it == entries_.end()) return;
  if (keep_texture) spare_.push_back(it->second.texture);
  else SDL_DestroyTexture(it->second.texture);
  stats_.bytes -= it->second.bytes;
  lru_.erase(it->second.order);
  entries_.erase(it);
  stats_.entries = entries_.size();
}

void PictureCache::touch(Entry& e) {
  e.drawn = frame_;
  lru_.splice(lru_.begin(), lru_, e.order);
}

void PictureCache::fail_once(const std::string& picture, const std::string& why) {
  if (failed_.insert(picture).second && log_) log_("picture \"" + picture + "\": " + why + "; drawing a placeholder");
}

PictureCache::Use PictureCache::placeholder() {
  if (!placeholder_) {
    // Magenta and black squares: never mistaken for art.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    if (s) {
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          Uint32* p = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4) + x;
          *p = ((x / 4 + y / 4) % 2) ? 0x000000u : 0xFF00FFu;
        }
      placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_FreeSurface(s);
      if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    }
  }
  return {placeholder_, 8, 8, true, true, {0, 0, 8, 8}};
}

bool PictureCache::big_enough(const Entry& e, float px_w, float px_h) {
  bool smaller_than_file = e.width < e.native_width || e.height < e.native_height;
  return !smaller_than_file ||
         (px_w <= static_cast<float>(e.width) * kSizeSlack && px_h <= static_cast<float>(e.height) * kSizeSlack);
}

bool PictureCache::counted(const Decoded& d) {
  ++stats_.decodes;
  ++decode_counts_[d.picture];
  if (!d.error.empty()) {
    fail_once(d.picture, d.error);
    return false;
  }
  native_[d.picture] = {d.native_width, d.native_height};
  return true;
}

void PictureCache::take_loaded(Decoded& d) {
  ++stats_.loads;
  if (!counted(d)) return;
  if (!make_room(texture_bytes(d.surface->w, d.surface->h), Keep::ThisFrame) && !warned_over_cap_ && log_) {
    warned_over_cap_ = true;
    log_("picture cache: the pictures of this frame and the last need more than its cap of " + std::to_string(cap_ >> 20) +
         " MB");
  }
  insert(d, false);
}

void PictureCache::load_now(const std::vector<Next>& pictures, const std::function<void()>& meanwhile) {
  auto run_meanwhile = [&] {
    if (meanwhile) meanwhile();
  };
  if (mode_ != Prefetching::Worker) return run_meanwhile();
  // Nothing to decode for a picture that failed before or is held large enough.
  auto settled = [&](const std::string& picture, float px_w, float px_h) {
    auto it = entries_.find(picture);
    return failed_.count(picture) || (it != entries_.end() && big_enough(it->second, px_w, px_h));
  };
  std::vector<Job> jobs;
  std::set<std::string> seen;
  for (const auto& [p, px_w, px_h] : pictures)
    if (!p.empty() && !settled(p, px_w, px_h) && seen.insert(p).second) jobs.push_back({p, px_w, px_h});
  if (jobs.size() < 2) return run_meanwhile();  // one alone is decoded by get(), as it would be here
  auto named = [&](const std::string& picture) {
    return std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.picture == picture; });
  };
  // What the worker has queued is taken off its queue, and what it is decoding now is
  // waited for: no picture is decoded twice.
  {
    std::unique_lock lock(mutex_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Job& j) { return named(j.picture); }), queue_.end());
    done_.wait(lock, [&] { return !named(in_flight_); });
  }
  for (const auto& job : std::vector<Job>(jobs)) take_decoded(job.picture, 0);
  jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const Job& j) { return settled(j.picture, j.px_w, j.px_h); }),
             jobs.end());
  for (const auto& job : jobs) forget(job.picture, false);  // held, but too small for this frame
  if (jobs.empty()) return run_meanwhile();

  std::vector<Decoded> done(jobs.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    SDL_Surface* scratch = nullptr;
    for (std::size_t i; (i = next++) < jobs.size();) done[i] = decode(art_dir_, jobs[i], scratch);
    SDL_FreeSurface(scratch);
  };
  // With something to do meanwhile, every decoding thread is a helper; this one joins
  // them once done with it.
  std::size_t helpers = std::min(jobs.size(), meanwhile ? kLoadThreads : kLoadThreads - 1);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
  run_meanwhile();
  work();
  for (auto& t : threads) t.join();
  for (auto& d : done) take_loaded(d);
}

bool PictureCache::opaque(const std::string& picture) {
  if (auto it = entries_.find(picture); it != entries_.end()) return it->second.opaque;
  if (failed_.count(picture)) return false;
  auto known = opaque_files_.find(picture);
  if (known == opaque_files_.end()) known = opaque_files_.emplace(picture, file_is_opaque(resolve(art_dir_, picture))).first;
  return known->second;
}

PictureCache::Use PictureCache::get(const std::string& picture, float px_w, float px_h) {
  if (failed_.count(picture)) return placeholder();
  drawn_at_[picture] = {px_w, px_h};
  if (auto it = entries_.find(picture); it != entries_.end()) {
    Entry& e = it->second;
    if (big_enough(e, px_w, px_h)) {
      if (e.from_prefetch) {
        ++stats_.prefetch_hits;
        e.from_prefetch = false;
      }
      touch(e);
      return {e.texture, e.width, e.height, e.opaque, false, e.kept};
    }
    forget(picture, false);  // drawn larger than it was kept: load it again at that size
  }
  // Already being decoded ahead: wait for it rather than decode it twice.
  {
    std::unique_lock lock(mutex_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.picture == picture; }), queue_.end());
    done_.wait(lock, [&] { return in_flight_ != picture; });
  }
  take_decoded(picture, 0);
  if (auto it = entries_.find(picture); it != entries_.end()) return get(picture, px_w, px_h);
  if (failed_.count(picture)) return placeholder();

  SDL_Surface* scratch = nullptr;
  Decoded d = decode(art_dir_, Job{picture, px_w, px_h}, mode_ == Prefetching::PerFrame ? main_scratch_ : scratch);
  SDL_FreeSurface(scratch);
  take_loaded(d);
  if (failed_.count(picture)) return placeholder();
  auto it = entries_.find(picture);
  if (it == entries_.end()) return placeholder();
  const Entry& e = it->second;
  return {e.texture, e.width, e.height, e.opaque, false, e.kept};
}

std::size_t PictureCache::expected_bytes(const Job& job) const {
  auto known = native_.find(job.picture);
  if (known == native_.end()) return texture_bytes(static_cast<int>(std::lround(job.px_w)), static_cast<int>(std::lround(job.px_h)));
  auto [w, h] = fitted_size(known->second.first, known->second.second, job.px_w, job.px_h);
  auto share = kept_share_.find(job.picture);
  return static_cast<std::size_t>(static_cast<double>(texture_bytes(w, h)) * (share == kept_share_.end() ? 1.0 : share->second));
}

void PictureCache::prefetch(const std::vector<Next>& pictures) {
  std::vector<std::string> names;
  names.reserve(pictures.size());
  for (const auto& p : pictures) names.push_back(p.picture);
  if (names != wanted_) {
    if (std::set<std::string>(names.begin(), names.end()) != std::set<std::string>(wanted_.begin(), wanted_.end()))
      too_big_.clear();
    wanted_ = std::move(names);
  }
  // What stays whatever comes: the pictures on screen and the neighbours already held.
  std::size_t used = 0;
  for (const auto& [name, e] : entries_)
    if (keep_of(name, e) != Keep::Nobody) used += e.bytes;
  std::vector<Job> jobs;
  std::set<std::string> seen;
  for (const auto& [p, px_w, px_h] : pictures) {
    if (!seen.insert(p).second || entries_.count(p) || failed_.count(p) || too_big_.count(p)) continue;
    Job job{p, px_w, px_h};
    if (auto at = drawn_at_.find(p); at != drawn_at_.end()) std::tie(job.px_w, job.px_h) = at->second;
    job.bytes = expected_bytes(job);
    if (used + job.bytes > cap_) continue;  // does not fit beside the more likely ones
    used += job.bytes;
    jobs.push_back(job);
  }
  std::unique_lock lock(mutex_);
  queue_.clear();
  std::size_t pending = pending_bytes_locked();
  std::vector<Job> queued;
  for (auto& job : jobs) {
    if (in_flight_ == job.picture) continue;
    if (std::any_of(results_.begin(), results_.end(), [&](const Decoded& d) { return d.picture == job.picture; })) continue;
    pending += job.bytes;
    queued.push_back(std::move(job));
  }
  lock.unlock();
  // Room is made before anything is decoded ahead, not when it is taken in: a decoded
  // picture never waits beside the picture it is to replace, so the cache and what is
  // decoded for it stay within the cap together. Only pictures kept for nobody go; if
  // they are not enough, what is taken in later makes the rest of the room.
  give_up_unkept(pending);
  if (queued.empty()) return;
  lock.lock();
  queue_.assign(std::make_move_iterator(queued.begin()), std::make_move_iterator(queued.end()));
  lock.unlock();
  if (mode_ == Prefetching::Worker) wake_.notify_one();
}

}  // namespace platform::sdl
