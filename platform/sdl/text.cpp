// Text layout and rendering, glyph by glyph so that each letter's box is known.
#include "platform/sdl/text.h"

#include <algorithm>

#include <SDL_ttf.h>

namespace platform::sdl {

namespace {

constexpr long kKeepUnusedFrames = 600;
constexpr std::size_t kTextCapBytes = 16u << 20;
constexpr std::size_t kMaxOpenFonts = 32;
constexpr int kMaxPxSize = 600;

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces: a line may break before or after any of their letters.
bool breaks_anywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that never starts a line.
bool no_line_start(char32_t c) {
  static const std::u32string kClosers = U",.!?;:)]}、。，．！？；：）」』】〉》〕ー～…・";
  return kClosers.find(c) != std::u32string::npos;
}

}  // namespace

std::vector<std::filesystem::path> default_font_files(const std::filesystem::path& content_dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  std::vector<std::filesystem::path> own;
  for (const auto& e : std::filesystem::directory_iterator(content_dir / "fonts", ec)) {
    auto ext = e.path().extension().string();
    if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") own.push_back(e.path());
  }
  std::sort(own.begin(), own.end());
  out = own;
  for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                        "/system/fonts/Roboto-Regular.ttf", "/system/fonts/NotoSansCJK-Regular.ttc",
                        "/system/fonts/DroidSansFallback.ttf"})
    if (std::filesystem::is_regular_file(f, ec)) out.emplace_back(f);
  return out;
}

std::u32string decode_utf8(const std::string& s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size() + (extra == 0 ? 1 : 0);
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::vector<std::filesystem::path> font_files, LogFn log)
    : renderer_(renderer), log_(std::move(log)) {
  for (const auto& f : font_files) {
    if (TTF_Font* probe = TTF_OpenFont(f.c_str(), 16)) {
      TTF_CloseFont(probe);
      fonts_.push_back(f);
    } else if (log_) {
      log_("font " + f.string() + ": " + TTF_GetError() + "; skipped");
    }
  }
  if (fonts_.empty() && log_) log_("no font could be opened: labels are not drawn");
}

TextRenderer::~TextRenderer() {
  for (auto& [key, c] : cache_) SDL_DestroyTexture(c.laid.texture);
  for (auto& [key, f] : open_) TTF_CloseFont(f);
}

TTF_Font* TextRenderer::font(int index, int px_size) {
  auto key = std::pair{index, px_size};
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  if (open_.size() >= kMaxOpenFonts) {
    for (auto& [k, f] : open_) TTF_CloseFont(f);
    open_.clear();
  }
  TTF_Font* f = TTF_OpenFont(fonts_[static_cast<size_t>(index)].c_str(), px_size);
  if (f) open_[key] = f;
  return f;
}

int TextRenderer::font_for(char32_t cp) {
  if (auto it = coverage_.find(cp); it != coverage_.end()) return it->second;
  int found = 0;
  for (size_t i = 0; i < fonts_.size(); ++i) {
    TTF_Font* f = font(static_cast<int>(i), 16);
    if (f && TTF_GlyphIsProvided32(f, cp)) {
      found = static_cast<int>(i);
      break;
    }
  }
  coverage_[cp] = found;
  return found;
}

LaidText TextRenderer::lay_out(const std::u32string& text, int px, int wrap, HAlign align) {
  LaidText laid;
  size_t n = text.size();
  std::vector<int> font_of(n, -1), adv(n, 0);
  int ascent = 0, line_h = 0;
  std::vector<bool> used(fonts_.size(), false);
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == U'\n') continue;
    int fi = font_for(text[i]);
    TTF_Font* f = font(fi, px);
    if (!f) continue;
    font_of[i] = fi;
    int minx, maxx, miny, maxy, a = 0;
    if (TTF_GlyphMetrics32(f, text[i], &minx, &maxx, &miny, &maxy, &a) == 0) adv[i] = a;
    used[static_cast<size_t>(fi)] = true;
  }
  used[0] = true;  // the first font sets the line even for empty lines
  for (size_t fi = 0; fi < fonts_.size(); ++fi)
    if (used[fi])
      if (TTF_Font* f = font(static_cast<int>(fi), px)) {
        ascent = std::max(ascent, TTF_FontAscent(f));
        line_h = std::max({line_h, TTF_FontLineSkip(f), TTF_FontHeight(f)});
      }
  if (line_h <= 0) return laid;

  struct Line {
    size_t begin, end;
    int width;
  };
  auto width_of = [&](size_t b, size_t e) {
    while (e > b && is_space(text[e - 1])) --e;  // trailing spaces take no room
    int w = 0;
    for (size_t i = b; i < e; ++i) w += adv[i];
    return w;
  };
  std::vector<Line> lines;
  size_t start = 0, last_break = 0;
  int x = 0;
  for (size_t i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c == U'\n') {
      lines.push_back({start, i, width_of(start, i)});
      start = i + 1;
      last_break = start;
      x = 0;
      continue;
    }
    if (breaks_anywhere(c) && !no_line_start(c)) last_break = i;
    if (wrap > 0 && x + adv[i] > wrap && i > start && !is_space(c)) {
      size_t cut = last_break > start ? last_break : i;
      if (cut == i && no_line_start(c) && i - 1 > start) cut = i - 1;
      lines.push_back({start, cut, width_of(start, cut)});
      start = cut;
      last_break = start;
      x = 0;
      for (size_t k = start; k < i; ++k) x += adv[k];
    }
    x += adv[i];
    if (is_space(c) || breaks_anywhere(c)) last_break = i + 1;
  }
  lines.push_back({start, n, width_of(start, n)});

  int w = 1;
  for (const auto& l : lines) w = std::max(w, l.width);
  int h = static_cast<int>(lines.size()) * line_h;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return laid;
  SDL_FillRect(surface, nullptr, 0x00FFFFFFu);  // white and clear, so that edges stay white
  laid.letters.assign(n, SDL_Rect{0, 0, 0, 0});
  const SDL_Color white{255, 255, 255, 255};
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    int y = static_cast<int>(li) * line_h;
    int pen = align == HAlign::Center ? (w - l.width) / 2 : align == HAlign::Right ? w - l.width : 0;
    for (size_t i = l.begin; i < l.end; ++i) {
      laid.letters[i] = SDL_Rect{pen, y, adv[i], line_h};
      if (font_of[i] >= 0 && !is_space(text[i])) {
        TTF_Font* f = font(font_of[i], px);
        if (SDL_Surface* g = f ? TTF_RenderGlyph32_Blended(f, text[i], white) : nullptr) {
          SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
          SDL_Rect at{pen, y + ascent - TTF_FontAscent(f), g->w, g->h};
          SDL_BlitSurface(g, nullptr, surface, &at);
          SDL_FreeSurface(g);
        }
      }
      pen += adv[i];
    }
  }
  laid.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  laid.width = w;
  laid.height = h;
  SDL_FreeSurface(surface);
  if (laid.texture) {
    SDL_SetTextureBlendMode(laid.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(laid.texture, SDL_ScaleModeLinear);
  }
  return laid;
}

const LaidText* TextRenderer::get(const std::string& text, int px_size, int wrap_width, HAlign align) {
  if (fonts_.empty() || text.empty() || px_size < 1) return nullptr;
  px_size = std::min(px_size, kMaxPxSize);
  std::string key = std::to_string(px_size) + '/' + std::to_string(wrap_width) + '/' +
                    std::to_string(static_cast<int>(align)) + '/' + text;
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.last_used = frame_;
    return it->second.laid.texture ? &it->second.laid : nullptr;
  }
  Cached c;
  c.laid = lay_out(decode_utf8(text), px_size, wrap_width, align);
  c.bytes = static_cast<std::size_t>(c.laid.width) * static_cast<std::size_t>(c.laid.height) * 4;
  c.last_used = frame_;
  bytes_ += c.bytes;
  auto& slot = cache_[key] = std::move(c);
  return slot.laid.texture ? &slot.laid : nullptr;
}

void TextRenderer::end_frame() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    bool stale = frame_ - it->second.last_used > kKeepUnusedFrames;
    bool over = bytes_ > kTextCapBytes && it->second.last_used < frame_;
    if (stale || over) {
      SDL_DestroyTexture(it->second.laid.texture);
      bytes_ -= it->second.bytes;
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace platform::sdl
