// SDL2 platform: one window, the canvas letterboxed in it, and the services around.
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#ifndef __EMSCRIPTEN__
#include <malloc.h>
#endif
#include <utility>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/sdl/audio.h"
#include "platform/sdl/occlusion.h"
#include "platform/sdl/services.h"
#include "platform/json_file.h"
#include "platform/printable.h"
#include "platform/web_address.h"
#include "platform/sdl/text.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace platform::sdl {

namespace {

// How far a held pointer moves, in output pixels, before its moves are a drag.
constexpr float kDragSlopPixels = 10;

}  // namespace

namespace {

// The picture cache holds this many canvas-sized pictures unless the options say
// otherwise: the busiest view of the room leads to 14 others, the view on screen and the
// one just left stay too, and what is drawn over them (overlays cut to their visible
// part, the windows, the item bar, the props) comes to about one more.
constexpr double kDefaultPictureCacheViews = 18;
constexpr double kPacedFrame = 1.0 / 60.0;
// The longest sleep of a paced frame between two looks for a quit.
constexpr double kPaceSlice = 0.002;

Uint8 to_byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Rect to_int_rect(const Rect& r) {
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

#ifndef __EMSCRIPTEN__
// One heap for every thread, chosen before main so that no thread starts a heap of its
// own first (the scene read ahead, the font and audio openers, the picture decoders):
// each would keep a high mark of small blocks apart, over a megabyte in all. Big picture
// buffers do not go through it (see `create`).
[[maybe_unused]] const bool kOneHeap = mallopt(M_ARENA_MAX, 1) == 1;
#endif

// `views` pictures covering the canvas as it is drawn in the window, 4 bytes a pixel.
std::size_t cache_cap_for(double views, const Letterbox& box) {
  return static_cast<std::size_t>(views * std::ceil(box.w) * std::ceil(box.h) * 4);
}

void copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle, const SDL_FPoint& centre) {
  if (angle == 0) SDL_RenderCopyF(r, t, src, &dst);
  else SDL_RenderCopyExF(r, t, src, &dst, angle, &centre, SDL_FLIP_NONE);
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::create(SdlOptions options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<SdlPlatform> {
    if (error) *error = why;
    return nullptr;
  };
  // Picture buffers are megabytes each: a fixed threshold hands them straight back to
  // the system when freed, instead of letting the heap keep the highest mark.
#ifndef __EMSCRIPTEN__
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  p->options_ = std::move(options);
  SdlOptions& o = p->options_;
  auto warn = [raw = p.get()](const std::string& line) { raw->log(LogLevel::Warning, line); };

  // The first font face is read and parsed on a thread while the window opens, which
  // takes longest of all: the first frame's texts then find it open.
  if (TTF_Init() != 0) warn(std::string("text: ") + TTF_GetError());
  p->text_ = std::make_unique<TextRenderer>(nullptr, default_font_files(o.content_dir, p->system_language()), warn);
  p->text_->open_first_face_ahead();

  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("no video device: ") + SDL_GetError());
  p->start_counter_ = SDL_GetPerformanceCounter();

  Uint32 window_flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // The page draws through GL ES 2 and nothing else: a window made for it at once is not
  // made again when the renderer opens, which would size the canvas a second time.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  window_flags |= SDL_WINDOW_OPENGL;
#endif
  p->window_ = SDL_CreateWindow("Escape room", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.window_width,
                                o.window_height, window_flags);
  if (!p->window_) {
    std::string why = std::string("cannot open a window: ") + SDL_GetError();
    p.reset();
    return fail(why);
  }
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  bool no_display = driver == "offscreen" || driver == "dummy";
  // The software renderer draws straight into the window's memory, not through a GPU texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_RENDERER_SOFTWARE;
  if (!o.software && !no_display) flags = SDL_RENDERER_ACCELERATED | (o.vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : 0u);
  p->renderer_ = SDL_CreateRenderer(p->window_, -1, flags);
  if (!p->renderer_ && !(flags & SDL_RENDERER_SOFTWARE)) p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!p->renderer_) {
    std::string why = std::string("cannot draw in the window: ") + SDL_GetError();
    p.reset();
    return fail(why);
  }
  SDL_RendererInfo info;
  // The software renderer says it waits for vsync but does not: it is paced by hand.
  if (SDL_GetRendererInfo(p->renderer_, &info) == 0)
    p->has_vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);

  // A white pixel: plain rectangles are this, tinted and stretched (so they rotate too).
  p->white_ = SDL_CreateTexture(p->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  Uint32 white = 0xFFFFFFFFu;
  if (p->white_) {
    SDL_UpdateTexture(p->white_, nullptr, &white, 4);
    SDL_SetTextureBlendMode(p->white_, SDL_BLENDMODE_BLEND);
  }

  p->text_->set_renderer(p->renderer_);

  // Folders: SDL's preference folder unless one was given.
  if (o.data_dir.empty()) {
    if (char* pref = SDL_GetPrefPath("", "escape-room")) {
      p->data_dir_ = pref;
      SDL_free(pref);
    } else {
      p->data_dir_ = std::filesystem::current_path() / ".escape-room";
    }
  } else {
    p->data_dir_ = o.data_dir;
  }
  std::error_code ec;
  std::filesystem::create_directories(p->data_dir_ / "cache", ec);
  if (ec) warn("cache folder " + (p->data_dir_ / "cache").string() + ": " + ec.message());

  int img = IMG_INIT_PNG | IMG_INIT_WEBP | IMG_INIT_JPG;
  if ((IMG_Init(img) & (IMG_INIT_PNG | IMG_INIT_WEBP)) != (IMG_INIT_PNG | IMG_INIT_WEBP))
    warn(std::string("picture formats missing: ") + IMG_GetError());
  p->cache_views_ = o.picture_cache_views > 0 ? o.picture_cache_views : kDefaultPictureCacheViews;
  p->cache_box_ = p->letterbox();
  std::size_t cap = o.picture_cache_bytes.value_or(cache_cap_for(p->cache_views_, p->cache_box_));
  p->pictures_ = std::make_unique<PictureCache>(p->renderer_, o.content_dir / "art", cap, warn, o.prefetching);

  p->audio_ = std::make_unique<Audio>(o.content_dir, warn,
                                      o.audio_after_first_frame ? Audio::Opening::later
                                      : o.audio_in_background   ? Audio::Opening::in_background
                                                                : Audio::Opening::now);
  if (o.clip_arriving) p->audio_->set_arriving(o.clip_arriving);

  HouseAdOptions house = house_ads_in(o.house_ads, p->system_language());
  SdlPlatform* raw = p.get();
  p->ads_ = std::make_unique<HouseAdLayer>(&p->recorder_, [raw] { return raw->screen().dpi_scale; },
                                           [raw](const std::string& url) { raw->open_url(url); }, std::move(house));
  p->share_sheet_ = std::make_unique<DesktopShareSheet>(
      o.pictures_dir, &p->recorder_, [raw](LogLevel level, const std::string& line) { raw->log(level, line); });
  if (o.make_share_sheet)
    p->other_share_sheet_ =
        o.make_share_sheet(&p->recorder_, [raw](LogLevel level, const std::string& line) { raw->log(level, line); });
  p->last_frame_end_ = p->now();
  return p;
}

SdlPlatform::~SdlPlatform() {
  ads_.reset();
  share_sheet_.reset();
  other_share_sheet_.reset();
  for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
  pictures_.reset();
  if (text_) {
    text_.reset();
    TTF_Quit();
  }
  if (audio_ && options_.process_ends_with_it) audio_->leave_device_to_exit();
  audio_.reset();
  if (white_) SDL_DestroyTexture(white_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  IMG_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::output_size(int* w, int* h) const {
  if (SDL_GetRendererOutputSize(renderer_, w, h) != 0 || *w <= 0 || *h <= 0) SDL_GetWindowSize(window_, w, h);
}

ScreenInfo SdlPlatform::screen() const {
  ScreenInfo s;
  output_size(&s.width, &s.height);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  float ratio = ww > 0 ? static_cast<float>(s.width) / static_cast<float>(ww) : 1.0f;
  s.dpi_scale = ratio;
  if (options_.safe_area) {
    const RectPx& a = *options_.safe_area;
    s.safe_area = {a.x * ratio, a.y * ratio, a.w * ratio, a.h * ratio};
  } else {
    s.safe_area = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  }
  return s;
}

Letterbox SdlPlatform::letterbox() const { return Letterbox::fit(screen().safe_area); }

std::string SdlPlatform::renderer_name() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

bool SdlPlatform::audio_device() const { return audio_ && audio_->has_device(); }

double SdlPlatform::now() {
  if (options_.clock) return options_.clock();
  return static_cast<double>(SDL_GetPerformanceCounter() - start_counter_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlPlatform::ads_take_tap(float px, float py, const ScreenInfo& s) { return ads_ && ads_->tap(px, py, s); }

std::vector<Event> SdlPlatform::poll_events() {
  // Once the first frame is on the screen (not in the frame that draws it: a page shows
  // it only when the frame returns).
  if (presented_ > 0 && options_.audio_after_first_frame) audio_->open_device_now();
  // Ad events reach the game on the frame loop, before this frame's input.
  if (ads_) ads_->poll();
  std::vector<Event> out;
  {
    // Injected taps are in canvas units; the ads see them where a finger would have been.
    ScreenInfo s = screen();
    Letterbox box = Letterbox::fit(s.safe_area);
    for (const Event& e : std::exchange(injected_, {})) {
      if (e.kind == EventKind::Tap) {
        Rect at = box.to_pixels(Rect{e.x, e.y, 0, 0});
        if (ads_take_tap(at.x, at.y, s)) continue;
      }
      out.push_back(e);
    }
  }
  auto pause = [&](bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    audio_->set_paused(paused);
    out.push_back({paused ? EventKind::Pause : EventKind::Resume});
  };
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Window points (high-density windows have more output pixels than points) to output pixels.
  auto to_output = [&](float window_x, float window_y, const ScreenInfo& s) {
    return std::pair{ww > 0 ? window_x * static_cast<float>(s.width) / static_cast<float>(ww) : window_x,
                     wh > 0 ? window_y * static_cast<float>(s.height) / static_cast<float>(wh) : window_y};
  };
  auto tap_at = [&](float window_x, float window_y) {
    ScreenInfo s = screen();
    auto [px, py] = to_output(window_x, window_y, s);
    if (ads_take_tap(px, py, s)) return;  // the ad on top took it: the game never sees it
    if (auto c = Letterbox::fit(s.safe_area).to_canvas(px, py)) {
      out.push_back({EventKind::Tap, c->first, c->second, true});
      pointer_ = HeldPointer{true, false, px, py, c->first, c->second};
    }
  };
  // Moves of the held pointer past a few pixels become a drag, reported in canvas units.
  auto move_to = [&](float window_x, float window_y) {
    if (!pointer_.down) return;
    ScreenInfo s = screen();
    auto [px, py] = to_output(window_x, window_y, s);
    if (!pointer_.dragging && std::hypot(px - pointer_.press_x, py - pointer_.press_y) < kDragSlopPixels) return;
    pointer_.dragging = true;
    Letterbox box = Letterbox::fit(s.safe_area);
    float cx = (px - box.x) / box.scale, cy = (py - box.y) / box.scale;
    out.push_back({EventKind::PointerMove, cx, cy, false, cx - pointer_.x, cy - pointer_.y});
    pointer_.x = cx;
    pointer_.y = cy;
  };
  auto lift = [&] {
    if (!pointer_.down) return;
    pointer_.down = false;
    out.push_back({EventKind::PointerUp, pointer_.x, pointer_.y});
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: out.push_back({EventKind::Quit}); break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && e.key.keysym.sym == SDLK_AC_BACK) out.push_back({EventKind::BackKey});
        if (!e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) out.push_back({EventKind::EscapeKey});
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          tap_at(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_FINGERDOWN: tap_at(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)); break;
      case SDL_MOUSEMOTION:
        if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
          move_to(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_FINGERMOTION: move_to(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)); break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) lift();
        break;
      case SDL_FINGERUP: lift(); break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND: pause(true); break;
      case SDL_APP_DIDENTERFOREGROUND: pause(false); break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: redraw_ = true; break;
      case SDL_WINDOWEVENT:
        redraw_ = true;  // uncovered, resized, shown again: the frame is drawn anew
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            pause(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST: pause(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            minimized_ = false;
            pause(false);
            break;
          default: break;
        }
        break;
      default: break;
    }
  }
  return out;
}

void SdlPlatform::end_frame() {
  audio_->poll();
  if (presented_this_frame_) text_->end_frame();  // texts age by the frames that draw them
#ifndef __EMSCRIPTEN__  // a browser stops calling the frame itself while the page is hidden
  if (minimized_) SDL_WaitEventTimeout(nullptr, 100);  // nothing to show: sleep until something happens
#endif
  // No wait on the way out; a frame that presented nothing has no vsync to wait for.
  if (options_.pace_frames && (!has_vsync_ || !presented_this_frame_) && !quit_) {
    double until = last_frame_end_ + kPacedFrame;
    // The wait goes in short slices, each after a look for a quit: closing the window
    // (or SIGTERM, which SDL turns into the same event) ends it at once instead of after
    // the rest of the frame.
    double wait = until - now();
    for (bool hold = wait > 0.001; hold && !quit_pending(); wait = until - now(), hold = wait > 0) {
      double slice = wait < kPaceSlice + 0.001 ? wait : kPaceSlice;  // no sliver too short to sleep
      if (options_.sleep) options_.sleep(slice);
      else SDL_Delay(static_cast<Uint32>(std::lround(slice * 1000)));
    }
  }
  last_frame_end_ = now();
}

bool SdlPlatform::quit_pending() const {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

void SdlPlatform::upload_texture(int id, const RgbImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
    log(LogLevel::Warning, "texture " + std::to_string(id) + ": size and pixels disagree; not uploaded");
    return;
  }
  EngineTexture& t = textures_[id];
  if (t.texture && (t.width != image.width || t.height != image.height)) {
    SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
  }
  if (!t.texture) {
    t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    t.width = image.width;
    t.height = image.height;
    if (!t.texture) {
      log(LogLevel::Warning, "texture " + std::to_string(id) + ": " + SDL_GetError());
      textures_.erase(id);
      return;
    }
  }
  SDL_UpdateTexture(t.texture, nullptr, image.pixels.data(), image.width * 3);
  redraw_ = true;  // the lists name the texture, not what it holds
}

void SdlPlatform::draw_item(const DrawItem& item, const Letterbox& box, const std::optional<Rect>& hole) {
  int out_w = 0, out_h = 0;
  output_size(&out_w, &out_h);
  bool ss = item.screen_space;
  auto to_px = [&](const Rect& r) { return ss ? r : box.to_pixels(r); };
  Rect dst = to_px(item.dst);
  Rect area = ss ? Rect{0, 0, static_cast<float>(out_w), static_cast<float>(out_h)} : Rect{box.x, box.y, box.w, box.h};
  Rect clip = item.has_clip ? to_px(item.clip).intersect(area) : area;  // canvas items never reach the bars
  SDL_Rect c = to_int_rect(clip);
  if (c.w <= 0 || c.h <= 0 || dst.empty()) return;
  SDL_RenderSetClipRect(renderer_, &c);
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  SDL_FPoint centre{dst.w / 2, dst.h / 2};
  Uint8 r = to_byte(item.tint.r), g = to_byte(item.tint.g), b = to_byte(item.tint.b), a = to_byte(item.tint.a);
  if (a == 0) return;

  if (item.kind == DrawKind::Rect) {
    if (item.rotation_deg == 0) {
      SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, r, g, b, a);
      // Where later opaque items paint over it (a window's card over the dimming behind
      // it), the rectangle is left out: only the bands around them are blended.
      for (const Rect& part : hole ? around(dst, *hole) : std::vector<Rect>{dst}) {
        SDL_FRect f{part.x, part.y, part.w, part.h};
        SDL_RenderFillRectF(renderer_, &f);
      }
      return;
    }
    if (!white_) return;
    SDL_SetTextureColorMod(white_, r, g, b);
    SDL_SetTextureAlphaMod(white_, a);
    copy(renderer_, white_, nullptr, d, item.rotation_deg, centre);
    return;
  }

  if (item.kind == DrawKind::Sprite) {
    SDL_Texture* tex = nullptr;
    int tw = 0, th = 0;
    bool opaque = true, whole = false;
    PictureCache::Area kept;
    if (item.texture_id >= 0) {
      auto it = textures_.find(item.texture_id);
      if (it != textures_.end()) {
        tex = it->second.texture;
        tw = it->second.width;
        th = it->second.height;
        kept = {0, 0, tw, th};
      }
    }
    if (!tex && options_.arrival && !options_.arrival->ready(item.picture, true)) {
      waiting_picture_ = true;
      return;
    }
    if (!tex) {
      float uw = std::max(item.src_uv.w, 1e-3f), uh = std::max(item.src_uv.h, 1e-3f);
      PictureCache::Use use = pictures_->get(item.texture_id >= 0 ? "" : item.picture, dst.w / uw, dst.h / uh);
      tex = use.texture;
      tw = use.width;
      th = use.height;
      opaque = use.opaque;
      whole = use.placeholder;
      kept = use.kept;
    }
    if (!tex) return;
    SDL_Rect src{0, 0, tw, th};
    SDL_FRect part = d;
    if (!whole) {
      // The part asked for, cut to what the texture holds; the destination shrinks with
      // it, so that a trimmed overlay lands where the whole picture would have put it.
      Rect want{item.src_uv.x * static_cast<float>(tw), item.src_uv.y * static_cast<float>(th), item.src_uv.w * static_cast<float>(tw),
                item.src_uv.h * static_cast<float>(th)};
      Rect held = want.intersect(Rect{static_cast<float>(kept.x), static_cast<float>(kept.y), static_cast<float>(kept.w),
                                      static_cast<float>(kept.h)});
      if (want.empty() || held.empty()) return;
      part = {d.x + (held.x - want.x) / want.w * d.w, d.y + (held.y - want.y) / want.h * d.h, held.w / want.w * d.w,
              held.h / want.h * d.h};
      src = to_int_rect(Rect{held.x - static_cast<float>(kept.x), held.y - static_cast<float>(kept.y), held.w, held.h});
      if (src.w <= 0 || src.h <= 0) return;
    }
    SDL_SetTextureBlendMode(tex, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    copy(renderer_, tex, &src, part, item.rotation_deg, SDL_FPoint{d.x + d.w / 2 - part.x, d.y + d.h / 2 - part.y});
    return;
  }

  // Text.
  const LaidText* t = laid_text(item, box);
  if (!t) return;
  float tx = item.halign == HAlign::Left ? dst.x : item.halign == HAlign::Center ? dst.x + (dst.w - t->width) / 2 : dst.x + dst.w - t->width;
  float ty = item.valign == VAlign::Top ? dst.y : item.valign == VAlign::Middle ? dst.y + (dst.h - t->height) / 2 : dst.y + dst.h - t->height;
  tx = std::round(tx);
  ty = std::round(ty);
  float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
  SDL_SetTextureColorMod(t->texture, r, g, b);
  bool effects = item.visible_letters >= 0 || !item.letter_alpha.empty();
  if (!effects) {
    SDL_SetTextureAlphaMod(t->texture, a);
    SDL_FRect td{tx, ty, static_cast<float>(t->width), static_cast<float>(t->height)};
    copy(renderer_, t->texture, nullptr, td, item.rotation_deg, SDL_FPoint{cx - tx, cy - ty});
    return;
  }
  // Letter by letter, joining neighbours of one line and one alpha into one copy.
  size_t n = t->letters.size();
  size_t limit = item.visible_letters < 0 ? n : std::min(n, static_cast<size_t>(item.visible_letters));
  auto alpha_of = [&](size_t i) {
    float f = i < item.letter_alpha.size() ? std::clamp(item.letter_alpha[i], 0.0f, 1.0f) : 1.0f;
    return to_byte(item.tint.a * f);
  };
  size_t i = 0;
  while (i < limit) {
    SDL_Rect run = t->letters[i];
    Uint8 la = alpha_of(i);
    size_t j = i + 1;
    while (j < limit && alpha_of(j) == la && t->letters[j].y == run.y && t->letters[j].x == run.x + run.w) {
      run.w += t->letters[j].w;
      ++j;
    }
    if (run.w > 0 && la > 0) {
      SDL_SetTextureAlphaMod(t->texture, la);
      SDL_FRect td{tx + run.x, ty + run.y, static_cast<float>(run.w), static_cast<float>(run.h)};
      copy(renderer_, t->texture, &run, td, item.rotation_deg, SDL_FPoint{cx - td.x, cy - td.y});
    }
    i = j;
  }
}

const LaidText* SdlPlatform::laid_text(const DrawItem& item, const Letterbox& box) {
  float scale = item.screen_space ? 1.0f : box.scale;
  float width = item.screen_space ? item.dst.w : box.to_pixels(item.dst).w;
  int px = static_cast<int>(std::lround(item.font_size * scale));
  return text_->get(item.text, px, static_cast<int>(std::lround(width)), item.halign);
}

Rect SdlPlatform::drawn_area(const DrawItem& item, const Letterbox& box) const {
  Rect dst = item.screen_space ? item.dst : box.to_pixels(item.dst);
  if (item.has_clip) dst = dst.intersect(item.screen_space ? item.clip : box.to_pixels(item.clip));
  if (!item.screen_space) dst = dst.intersect(Rect{box.x, box.y, box.w, box.h});  // never the bars
  return dst;
}

std::optional<Rect> SdlPlatform::reach(const DrawItem& item, const Letterbox& box) const {
  if (item.rotation_deg != 0) return std::nullopt;
  // A text may run past its box (more lines than fit): only its clip bounds it.
  if (item.kind == DrawKind::Text && !item.has_clip) return std::nullopt;
  return drawn_area(item, box);
}

std::optional<Rect> SdlPlatform::opaque_part(const DrawItem& item, const Letterbox& box) {
  if (item.rotation_deg != 0 || to_byte(item.tint.a) != 255) return std::nullopt;
  // Plain rectangles and engine textures (no alpha) are opaque; a picture is when its
  // file has no alpha and it is here to be drawn.
  bool opaque = item.kind == DrawKind::Rect;
  if (item.kind == DrawKind::Sprite && item.texture_id >= 0) opaque = textures_.count(item.texture_id) > 0;
  else if (item.kind == DrawKind::Sprite && !item.picture.empty())
    opaque = pictures_->opaque(item.picture) && (!options_.arrival || options_.arrival->ready(item.picture, true));
  if (!opaque) return std::nullopt;
  return drawn_area(item, box);
}

bool SdlPlatform::covers_output(const DrawItem& item, const Letterbox& box) {
  auto part = opaque_part(item, box);
  if (!part) return false;
  int out_w = 0, out_h = 0;
  output_size(&out_w, &out_h);
  return part->x <= 0 && part->y <= 0 && part->x + part->w >= static_cast<float>(out_w) &&
         part->y + part->h >= static_cast<float>(out_h);
}

void SdlPlatform::draw(const DrawList& list) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);  // the bars
  Letterbox box = letterbox();
  // What lies under an opaque cover of the whole window (the veil of a scene switch at
  // its darkest) is not drawn: its pictures are decoded ahead instead, so that the frame
  // that shows them finds them ready and this one waits on none of them.
  std::size_t first = 0;
  for (std::size_t i = list.items.size(); i-- > 0;)
    if (covers_output(list.items[i], box)) {
      first = i;
      break;
    }
  // Below that, items wholly under later opaque ones (a window under another) are left
  // out too: no picture decoded, no text laid out, nothing drawn for them.
  std::vector<Layer> layers;
  for (std::size_t i = first; i < list.items.size(); ++i) layers.push_back({reach(list.items[i], box), opaque_part(list.items[i], box)});
  Occlusion occlusion = occlude(layers);
  auto hidden = [&](std::size_t i) { return i < first || occlusion.hidden[i - first]; };
  covered_.clear();
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    if (!hidden(i)) continue;
    if (item.kind != DrawKind::Sprite || item.texture_id >= 0 || item.picture.empty()) continue;
    Rect dst = item.screen_space ? item.dst : box.to_pixels(item.dst);
    float uw = std::max(item.src_uv.w, 1e-3f), uh = std::max(item.src_uv.h, 1e-3f);
    covered_.push_back({item.picture, dst.w / uw, dst.h / uh});
  }
  // The pictures this frame draws that are not held yet are decoded together, before
  // the first is drawn.
  std::vector<PictureCache::Next> missing;
  for (std::size_t i = first; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    if (hidden(i) || item.kind != DrawKind::Sprite || item.texture_id >= 0 || item.picture.empty() || to_byte(item.tint.a) == 0) continue;
    if (options_.arrival && !options_.arrival->ready(item.picture, true)) continue;
    Rect dst = item.screen_space ? item.dst : box.to_pixels(item.dst);
    float uw = std::max(item.src_uv.w, 1e-3f), uh = std::max(item.src_uv.h, 1e-3f);
    if (!dst.empty()) missing.push_back({item.picture, dst.w / uw, dst.h / uh});
  }
  // Texts are laid out (their letters drawn) meanwhile: a frame of new texts and new
  // pictures, the first above all, waits for the longer of the two instead of both.
  pictures_->load_now(missing, [&] {
    for (std::size_t i = first; i < list.items.size(); ++i)
      if (!hidden(i) && list.items[i].kind == DrawKind::Text) laid_text(list.items[i], box);
  });
  for (std::size_t i = first; i < list.items.size(); ++i)
    if (!hidden(i)) draw_item(list.items[i], box, occlusion.hole[i - first]);
  // The ads over everything, in output pixels.
  for (const auto& item : ads_overlay_.items) draw_item(item, box);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPlatform::submit(const DrawList& list) {
  // On the way out (the window closed) nothing more is shown: the frame that saw the
  // quit is neither drawn nor presented, so the program ends without waiting on it.
  if (quit_) {
    presented_this_frame_ = false;
    return;
  }
  std::uint64_t t0 = SDL_GetPerformanceCounter();
  Letterbox box = letterbox();
  if (!options_.picture_cache_bytes && (box.w != cache_box_.w || box.h != cache_box_.h)) {
    cache_box_ = box;  // the window changed size: so do the pictures
    pictures_->set_cap(cache_cap_for(cache_views_, box));
  }
  if (options_.arrival) options_.arrival->begin_frame();
  if (options_.fonts_arriving && !options_.fonts_arriving()) {
    // The rest of the fonts are in: the texts drawn without them are drawn again.
    options_.fonts_arriving = nullptr;
    text_->set_fonts(default_font_files(options_.content_dir, system_language()));
    redraw_ = true;
  }
  DrawList ads;
  if (ads_) ads_->present(ads, screen());
  // An idle frame is the frame on screen again: it stays there as it is.
  bool same = !redraw_ && !waiting_picture_ && box == drawn_box_ && list.items == last_.items && ads.items == ads_overlay_.items;
  pictures_->begin_frame(same);
  if (!same) {
    ads_overlay_ = std::move(ads);
    waiting_picture_ = false;
    draw(list);
  }
  std::vector<PictureCache::Next> next = covered_;  // drawn first when the cover lifts
  next.reserve(covered_.size() + list.prefetch.size());
  for (const auto& p : list.prefetch)
    if (!options_.arrival || options_.arrival->ready(p.picture, false))
      next.push_back({p.picture, p.w * box.scale, p.h * box.scale});
  pictures_->prefetch(next);
  presented_this_frame_ = !same;
  if (!same) {
    SDL_RenderPresent(renderer_);
    ++presented_;
    redraw_ = false;
    drawn_box_ = box;
    last_ = list;
  }
  last_draw_seconds_ = static_cast<double>(SDL_GetPerformanceCounter() - t0) / static_cast<double>(SDL_GetPerformanceFrequency());
}

std::optional<RgbImage> SdlPlatform::capture_screen() {
  // The back buffer is undefined after presenting: draw the last frame again and read it.
  draw(last_);
  RgbImage image;
  output_size(&image.width, &image.height);
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, image.pixels.data(), image.width * 3) != 0) {
    log(LogLevel::Warning, std::string("screen capture: ") + SDL_GetError());
    return std::nullopt;
  }
  return image;
}

void SdlPlatform::play_effect(const std::string& clip, float volume, int cue) {
  recorder_.add("sounds", cue);
  recorder_.add("clips", clip);
  audio_->play_effect(clip, volume);
}

void SdlPlatform::music_play(const std::string& clip, float volume) { audio_->music_play(clip, volume); }
void SdlPlatform::music_stop() { audio_->music_stop(); }
void SdlPlatform::music_set_volume(float volume) { audio_->music_set_volume(volume); }
int SdlPlatform::loop_play(const std::string& clip, float volume) { return audio_->loop_play(clip, volume); }
void SdlPlatform::loop_stop(int handle) { audio_->loop_stop(handle); }

bool SdlPlatform::reachable() const {
  if (options_.reachable) return *options_.reachable;
  // Asked every frame by the screens that show a network window: the route tables are
  // read at most once a second.
  double t = const_cast<SdlPlatform*>(this)->now();
  if (reachable_checked_ < 0 || t - reachable_checked_ >= 1.0) {
    reachable_cached_ = network_reachable();
    reachable_checked_ = t;
  }
  return reachable_cached_;
}

std::string SdlPlatform::system_language() const {
  return options_.language ? *options_.language : preferred_language(options_.fallback_language);
}

void SdlPlatform::open_url(const std::string& url) {
  if (!is_web_address(url)) {
    log(LogLevel::Warning, "not opening \"" + url + "\": only http and https links are opened");
    return;
  }
  recorder_.add("urls", url);
  if (!options_.open_links) return;
#ifdef __EMSCRIPTEN__
  if (!web::open_link(url)) log(LogLevel::Warning, "cannot open " + url + ": the browser blocked the new tab");
#else
  if (SDL_OpenURL(url.c_str()) != 0) log(LogLevel::Warning, "cannot open " + url + ": " + SDL_GetError());
#endif
}

void SdlPlatform::log(LogLevel level, const std::string& raw_line) {
  // Lines quote outside input (a damaged file's bytes): kept one printable line.
  std::string line = printable(raw_line);
  recorder_.add("log", line);
  if (options_.echo_log) {
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "escape-room: %s%s\n", tag, line.c_str());
  }
}

}  // namespace platform::sdl
