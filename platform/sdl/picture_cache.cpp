// Picture loading through SDL_image, downscaled to the size drawn, under a byte cap.
#include "platform/sdl/picture_cache.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

namespace platform::sdl {

namespace {

// Textures within this much of the size asked for are good enough.
constexpr float kSizeSlack = 1.1f;

std::size_t texture_bytes(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path art_dir, std::size_t cap_bytes, LogFn log)
    : renderer_(renderer), art_dir_(std::move(art_dir)), cap_(cap_bytes), log_(std::move(log)) {
  worker_ = std::thread([this] { worker_loop(); });
}

PictureCache::~PictureCache() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  worker_.join();
  for (auto& d : results_) SDL_FreeSurface(d.surface);
  for (auto& [name, e] : entries_) SDL_DestroyTexture(e.texture);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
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

PictureCache::Decoded PictureCache::decode(const std::filesystem::path& art_dir, const Job& job) {
  Decoded d;
  d.picture = job.picture;
  std::filesystem::path file = resolve(art_dir, job.picture);
  if (file.empty()) {
    d.error = "not a picture name below the art folder";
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
  // Palettes may carry transparency; treat them as having it.
  d.opaque = loaded->format->Amask == 0 && SDL_GetColorKey(loaded, &key) != 0 && !loaded->format->palette;
  Uint32 format = d.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, format, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    d.error = SDL_GetError();
    return d;
  }
  float px_w = job.px_w > 0 ? job.px_w : d.native_width * job.scale;
  float px_h = job.px_h > 0 ? job.px_h : d.native_height * job.scale;
  float f = std::min(1.0f, std::max(px_w / d.native_width, px_h / d.native_height));
  int w = std::max(1, static_cast<int>(std::lround(d.native_width * f)));
  int h = std::max(1, static_cast<int>(std::lround(d.native_height * f)));
  if (w < d.native_width && h < d.native_height) {
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (scaled && SDL_SoftStretchLinear(converted, nullptr, scaled, nullptr) == 0) {
      SDL_FreeSurface(converted);
      converted = scaled;
    } else if (scaled) {
      SDL_FreeSurface(scaled);  // keep the full size
    }
  }
  d.surface = converted;
  return d;
}

void PictureCache::worker_loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Job job = queue_.front();
    queue_.pop_front();
    in_flight_ = job.picture;
    lock.unlock();
    Decoded d = decode(art_dir_, job);
    lock.lock();
    in_flight_.clear();
    results_.push_back(std::move(d));
    done_.notify_all();
  }
}

void PictureCache::drain() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return queue_.empty() && in_flight_.empty(); });
}

void PictureCache::take_decoded(const std::string& needed) {
  std::vector<Decoded> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(results_);
  }
  for (auto& d : ready) {
    if (!d.error.empty()) {
      fail_once(d.picture, d.error);
      continue;
    }
    if (d.picture == needed && !entries_.count(d.picture)) {
      make_room(texture_bytes(d.surface->w, d.surface->h), false);
      insert(d, false);
      continue;
    }
    if (entries_.count(d.picture) || !wanted_.count(d.picture) || !make_room(texture_bytes(d.surface->w, d.surface->h), true)) {
      if (wanted_.count(d.picture) && !entries_.count(d.picture)) skipped_.insert(d.picture);
      SDL_FreeSurface(d.surface);
      continue;
    }
    insert(d, true);
  }
}

void PictureCache::begin_frame() {
  ++frame_;
  take_decoded("");
}

bool PictureCache::make_room(std::size_t bytes, bool spare_prefetch) {
  if (stats_.bytes + bytes <= cap_) return true;
  std::vector<std::string> victims;
  std::size_t freed = 0;
  for (auto it = lru_.rbegin(); it != lru_.rend() && stats_.bytes - freed + bytes > cap_; ++it) {
    const Entry& e = entries_.at(*it);
    if (e.last_used == frame_ || (spare_prefetch && wanted_.count(*it))) continue;
    victims.push_back(*it);
    freed += e.bytes;
  }
  // A picture decoded ahead that would not fit anyway evicts nothing.
  if (spare_prefetch && stats_.bytes - freed + bytes > cap_) return false;
  for (const auto& v : victims) {
    forget(v);
    ++stats_.evictions;
  }
  return stats_.bytes + bytes <= cap_;
}

void PictureCache::insert(Decoded& d, bool from_prefetch) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, d.surface);
  int w = d.surface->w, h = d.surface->h;
  SDL_FreeSurface(d.surface);
  d.surface = nullptr;
  if (!texture) {
    fail_once(d.picture, std::string("cannot make a texture: ") + SDL_GetError());
    return;
  }
  SDL_SetTextureBlendMode(texture, d.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  Entry e;
  e.texture = texture;
  e.width = w;
  e.height = h;
  e.native_width = d.native_width;
  e.native_height = d.native_height;
  e.opaque = d.opaque;
  e.bytes = texture_bytes(w, h);
  e.from_prefetch = from_prefetch;
  e.last_used = from_prefetch ? frame_ - 1 : frame_;
  lru_.push_front(d.picture);
  e.order = lru_.begin();
  entries_[d.picture] = e;
  stats_.bytes += e.bytes;
  stats_.peak_bytes = std::max(stats_.peak_bytes, stats_.bytes);
  stats_.entries = entries_.size();
  if (from_prefetch) ++stats_.prefetched;
}

void PictureCache::forget(const std::string& picture) {
  auto it = entries_.find(picture);
  if (it == entries_.end()) return;
  SDL_DestroyTexture(it->second.texture);
  stats_.bytes -= it->second.bytes;
  lru_.erase(it->second.order);
  entries_.erase(it);
  stats_.entries = entries_.size();
}

void PictureCache::touch(Entry& e, const std::string& picture) {
  (void)picture;
  e.last_used = frame_;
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
  return {placeholder_, 8, 8, true, true};
}

PictureCache::Use PictureCache::get(const std::string& picture, float px_w, float px_h) {
  if (failed_.count(picture)) return placeholder();
  if (auto it = entries_.find(picture); it != entries_.end()) {
    Entry& e = it->second;
    bool too_small = (e.width < e.native_width || e.height < e.native_height) &&
                     (px_w > e.width * kSizeSlack || px_h > e.height * kSizeSlack);
    if (!too_small) {
      if (e.from_prefetch) {
        ++stats_.prefetch_hits;
        e.from_prefetch = false;
      }
      touch(e, picture);
      return {e.texture, e.width, e.height, e.opaque, false};
    }
    forget(picture);  // drawn larger than it was kept: load it again at that size
  }
  // Already on the worker: wait for it rather than decode it twice.
  {
    std::unique_lock lock(mutex_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.picture == picture; }), queue_.end());
    done_.wait(lock, [&] { return in_flight_ != picture; });
  }
  take_decoded(picture);
  if (auto it = entries_.find(picture); it != entries_.end()) return get(picture, px_w, px_h);
  if (failed_.count(picture)) return placeholder();

  Decoded d = decode(art_dir_, Job{picture, px_w, px_h, 1});
  ++stats_.loads;
  if (!d.error.empty()) {
    fail_once(picture, d.error);
    return placeholder();
  }
  std::size_t bytes = texture_bytes(d.surface->w, d.surface->h);
  if (!make_room(bytes, false) && !warned_over_cap_ && log_) {
    warned_over_cap_ = true;
    log_("picture cache: one frame's pictures need more than its cap of " + std::to_string(cap_ >> 20) + " MB");
  }
  insert(d, false);
  auto it = entries_.find(picture);
  if (it == entries_.end()) return placeholder();
  return {it->second.texture, it->second.width, it->second.height, it->second.opaque, false};
}

void PictureCache::prefetch(const std::vector<std::string>& pictures, float scale) {
  std::set<std::string> wanted(pictures.begin(), pictures.end());
  if (wanted != wanted_) {
    wanted_ = std::move(wanted);
    skipped_.clear();
  }
  bool queued = false;
  {
    std::lock_guard lock(mutex_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Job& j) { return !wanted_.count(j.picture); }),
                 queue_.end());
    for (const auto& p : pictures) {
      if (entries_.count(p) || failed_.count(p) || skipped_.count(p) || in_flight_ == p) continue;
      if (std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.picture == p; })) continue;
      bool waiting = std::any_of(results_.begin(), results_.end(), [&](const Decoded& d) { return d.picture == p; });
      if (waiting) continue;
      queue_.push_back(Job{p, 0, 0, scale});
      queued = true;
    }
  }
  if (queued) wake_.notify_one();
}

}  // namespace platform::sdl
