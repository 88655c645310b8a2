// Text layout and rendering, glyph by glyph so that each letter's box is known.
#include "platform/sdl/text.h"

#include <algorithm>

#include <SDL_ttf.h>

namespace platform::sdl {

namespace {

// Turns UTF-8 text into textures, with a box for each letter, and keeps them between frames. get()
// looks a text up in cache_; on a miss lay_out() draws what break_lines() has split into lines,
// and measure() uses the same breaking without drawing. font_for() matches letters to faces in
// list order and remembers the answer in coverage_. Faces open on demand through face(), except
// that the first may be opened on another thread, whose result settle() collects before open_ is
// used. end_frame() belongs after each frame, since it advances the frame count and frees old
// textures.
constexpr long kKeepUnusedFrames = 600;
constexpr std::size_t kTextCapBytes = 16u << 20;
// The size a face is first opened at, to learn which letters it has.
constexpr int kProbePx = 16;
// measure() and get() both clamp to this, so a measured size agrees with the drawn one.
constexpr int kMaxPxSize = 600;

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces: a line may break before or after any of their letters.
// Korean is written with spaces between words, so Hangul (syllables and jamo) breaks at
// spaces only, as Latin does.
bool is_hangul(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7FF);
}
bool breaks_anywhere(char32_t c) {
  // Tested first because the range below also covers Hangul compatibility jamo, such as U+3131.
  if (is_hangul(c)) return false;
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that never starts a line.
bool no_line_start(char32_t c) {
  static const std::u32string kClosers = U",.!?;:)]}、。，．！？；：）」』】〉》〕ー～…・";
  return kClosers.find(c) != std::u32string::npos;
}

}  // namespace

int cjk_face_index(const std::string& language) {
  // Face order of the Noto CJK collections, on Debian and on Android alike.
  if (language.rfind("ko", 0) == 0) return 1;
  if (language == "zh-Hans") return 2;
  if (language == "zh-Hant") return 3;
  return 0;
}

// Order is priority: font_for() takes the first face that has a letter, so the content's own fonts
// win over the system's.
std::vector<FontFace> default_font_files(const std::filesystem::path& content_dir, const std::string& language) {
  std::vector<FontFace> out;
  std::error_code ec;
  std::vector<std::filesystem::path> own;
  for (const auto& e : std::filesystem::directory_iterator(content_dir / "fonts", ec)) {
    auto ext = e.path().extension().string();
    if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") own.push_back(e.path());
  }
  std::sort(own.begin(), own.end());
  for (auto& f : own) out.push_back({f, 0});
  int cjk = cjk_face_index(language);
  const std::pair<const char*, int> system[] = {
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", cjk},
      {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0},
      {"/system/fonts/Roboto-Regular.ttf", 0},
      {"/system/fonts/NotoSansCJK-Regular.ttc", cjk},
      {"/system/fonts/DroidSansFallback.ttf", 0}};
  for (const auto& [f, index] : system)
    if (std::filesystem::is_regular_file(f, ec)) out.push_back({f, index});
  return out;
}

std::u32string decode_utf8(const std::string& s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The leading byte tells how many bytes follow, with -1 for one that cannot lead. For "é", C3
    // A9, C3 >> 5 is 6, so one byte follows; 3 is kept from C3, and 3 << 6 | 0x29 is 0xE9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size() + (extra == 0 ? 1 : 0);
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Only one byte is skipped after an error, so decoding picks up again at the next good leading
    // byte: a cut-off E2 82 gives two U+FFFD.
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

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::vector<FontFace> font_files, LogFn log)
    : renderer_(renderer), fonts_(std::move(font_files)), log_(std::move(log)) {
  // Nothing is opened here: a face is opened when a letter first needs it, so Latin
  // text never pays for the large CJK collection.
  if (fonts_.empty() && log_) log_("no font was found: labels are not drawn");
}

// Textures and fonts are freed here, so the renderer and SDL_ttf must still be up.
TextRenderer::~TextRenderer() { drop_all(); }

void TextRenderer::drop_all() {
  for (auto& [key, c] : cache_) SDL_DestroyTexture(c.laid.texture);
  cache_.clear();
  bytes_ = 0;
  // A face still being opened on the other thread is waited for and put into open_, so that the
  // loop below closes it too.
  settle();
  for (auto& [index, open] : open_) TTF_CloseFont(open.font);
  open_.clear();
  broken_.clear();
  coverage_.clear();
}

void TextRenderer::set_fonts(std::vector<FontFace> font_files) {
  // Must come before the list is replaced: the thread may be reading fonts_, and open_, broken_
  // and coverage_ hold indexes into the old list.
  drop_all();
  fonts_ = std::move(font_files);
}

// May run off the main thread, so it only reads fonts_ and returns the error for settle() or
// face() to report.
TextRenderer::Opened TextRenderer::open_face(int index) const {
  const FontFace& face = fonts_[static_cast<size_t>(index)];
  if (TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), kProbePx, face.index)) return {f, ""};
  return {nullptr, "font " + face.file.string() + " face " + std::to_string(face.index) + ": " + TTF_GetError() + "; skipped"};
}

void TextRenderer::open_first_face_ahead() {
#ifndef __EMSCRIPTEN__  // no threads in the page: the face opens when first needed
  if (fonts_.empty() || opening_.valid() || !open_.empty()) return;
  opening_ = std::async(std::launch::async, [this] {
    Opened first = open_face(0);
    // One letter drawn here too: the first frame's first text then finds the face's
    // tables read and the drawing code paged in, instead of paying for it on the main thread.
    if (first.font) SDL_FreeSurface(TTF_RenderGlyph32_Blended(first.font, U'A', SDL_Color{255, 255, 255, 255}));
    return first;
  });
#endif
}

void TextRenderer::settle() {
  if (!opening_.valid()) return;
  // get() blocks until the thread is done and leaves the future invalid, so later calls return at
  // once.
  Opened first = opening_.get();
  if (first.font) open_[0] = {first.font, kProbePx};
  else note_broken(0, first.error);
}

void TextRenderer::note_broken(int index, const std::string& why) {
  broken_.insert(index);
  if (log_) log_(why);
  if (broken_.size() == fonts_.size() && log_) log_("no font could be opened: labels are not drawn");
}

TTF_Font* TextRenderer::face(int index) {
  settle();
  if (index < 0 || static_cast<size_t>(index) >= fonts_.size() || broken_.count(index)) return nullptr;
  if (auto it = open_.find(index); it != open_.end()) return it->second.font;
  Opened opened = open_face(index);
  if (!opened.font) {
    note_broken(index, opened.error);
    return nullptr;
  }
  open_[index] = {opened.font, kProbePx};
  return opened.font;
}

TTF_Font* TextRenderer::font(int index, int px_size) {
  TTF_Font* f = face(index);
  if (!f) return nullptr;
  // Each face is opened once and set to the size asked for: opening it again for every
  // size would read and parse the file again and keep one more copy of its tables.
  OpenFace& open = open_[index];
  // One handle serves all sizes of a face, so a pointer from font() is good only until the same
  // face is asked for at another size.
  if (open.px != px_size) {
    if (TTF_SetFontSize(f, px_size) != 0) return nullptr;
    open.px = px_size;
  }
  return f;
}

int TextRenderer::first_usable() {
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (face(static_cast<int>(i))) return static_cast<int>(i);
  return 0;
}

bool TextRenderer::provides(char32_t cp) {
  font_for(cp);
  // font_for() has just filled this entry; its return value alone cannot tell a real match from
  // the fallback.
  return coverage_[cp] >= 0;
}

int TextRenderer::font_for(char32_t cp) {
  if (auto it = coverage_.find(cp); it != coverage_.end()) return it->second >= 0 ? it->second : first_usable();
  int found = -1;
  for (size_t i = 0; i < fonts_.size(); ++i) {
    TTF_Font* f = face(static_cast<int>(i));  // which letters a face has does not hang on its size
    if (f && TTF_GlyphIsProvided32(f, cp)) {
      found = static_cast<int>(i);
      break;
    }
  }
  // A miss is stored as -1 and not as the fallback, which lets provides() see it and spares
  // another search through the faces.
  coverage_[cp] = found;
  return found >= 0 ? found : first_usable();
}

TextRenderer::Breaks TextRenderer::break_lines(const std::u32string& text, int px, int wrap) {
  Breaks out;
  size_t n = text.size();
  std::vector<int>& font_of = out.font_of;
  std::vector<int>& adv = out.adv;
  font_of.assign(n, -1);
  adv.assign(n, 0);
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
  if (!fonts_.empty()) used[static_cast<size_t>(first_usable())] = true;  // sets the line even for empty lines
  for (size_t fi = 0; fi < fonts_.size(); ++fi)
    if (used[fi])
      if (TTF_Font* f = font(static_cast<int>(fi), px)) {
        // The largest ascent and height among the faces used count for all lines, so mixed scripts
        // share one baseline and line height.
        ascent = std::max(ascent, TTF_FontAscent(f));
        line_h = std::max({line_h, TTF_FontLineSkip(f), TTF_FontHeight(f)});
      }
  out.ascent = ascent;
  out.line_h = line_h;
  if (line_h <= 0) return out;

  auto width_of = [&](size_t b, size_t e) {
    while (e > b && is_space(text[e - 1])) --e;  // trailing spaces take no room
    int w = 0;
    for (size_t i = b; i < e; ++i) w += adv[i];
    return w;
  };
  std::vector<Line>& lines = out.lines;
  // `start` is the first letter of the current line, `last_break` the latest place it may be cut,
  // and `x` the sum of the advances from `start` up to `i`.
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
    // Spaces may run past the edge, and a line keeps at least one letter, so the loop moves on
    // even when `wrap` is narrower than a letter. With advances of 10 and a wrap of 40, "ab cd"
    // overflows at `d` (40 + 10): the cut is at 3, after the space, and `c` moves down with it.
    if (wrap > 0 && x + adv[i] > wrap && i > start && !is_space(c)) {
      size_t cut = last_break > start ? last_break : i;
      // Sends the letter before the closer down with it. With advances of 10 and a wrap of 20,
      // "日本。" would be cut at 2; cutting at 1 gives "日" and "本。".
      if (cut == i && no_line_start(c) && i - 1 > start) cut = i - 1;
      // No place to break before this letter: the word alone is wider than the line.
      if (last_break <= start) ++out.words_broken;
      lines.push_back({start, cut, width_of(start, cut)});
      start = cut;
      last_break = start;
      x = 0;
      for (size_t k = start; k < i; ++k) x += adv[k];
    }
    x += adv[i];
    if (is_space(c) || breaks_anywhere(c)) last_break = i + 1;
  }
  // The last line has no newline to end it, so "a\n" gives a second, empty line.
  lines.push_back({start, n, width_of(start, n)});
  // At least 1, since lay_out() makes a surface of this width and the text may be only newlines.
  out.width = 1;
  for (const auto& l : lines) out.width = std::max(out.width, l.width);
  return out;
}

TextMetrics TextRenderer::measure(const std::string& utf8, int px_size, int wrap_width) {
  TextMetrics m;
  if (fonts_.empty() || utf8.empty() || px_size < 1) return m;
  std::u32string text = decode_utf8(utf8);
  for (char32_t c : text)
    if (c != U'\n' && !is_space(c) && !provides(c) && m.missing.find(c) == std::u32string::npos) m.missing += c;
  Breaks b = break_lines(text, std::min(px_size, kMaxPxSize), wrap_width);
  m.width = b.width;
  m.lines = static_cast<int>(b.lines.size());
  m.height = m.lines * b.line_h;
  m.words_broken = b.words_broken;
  // Positions count code points, not bytes of the UTF-8 string.
  for (const auto& l : b.lines) m.line_starts.push_back(static_cast<int>(l.begin));
  return m;
}

LaidText TextRenderer::lay_out(const std::u32string& text, int px, int wrap, HAlign align) {
  LaidText laid;
  size_t n = text.size();
  Breaks b = break_lines(text, px, wrap);
  if (b.line_h <= 0) return laid;
  const std::vector<int>& font_of = b.font_of;
  const std::vector<int>& adv = b.adv;
  const std::vector<Line>& lines = b.lines;
  int ascent = b.ascent, line_h = b.line_h;

  int w = b.width;
  int h = static_cast<int>(lines.size()) * line_h;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return laid;
  SDL_FillRect(surface, nullptr, 0x00FFFFFFu);  // white and clear, so that edges stay white
  // Indexed like `text`; a newline belongs to no line and keeps its empty box.
  laid.letters.assign(n, SDL_Rect{0, 0, 0, 0});
  const SDL_Color white{255, 255, 255, 255};
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    int y = static_cast<int>(li) * line_h;
    // In a text 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned.
    int pen = align == HAlign::Center ? (w - l.width) / 2 : align == HAlign::Right ? w - l.width : 0;
    for (size_t i = l.begin; i < l.end; ++i) {
      laid.letters[i] = SDL_Rect{pen, y, adv[i], line_h};
      if (font_of[i] >= 0 && !is_space(text[i])) {
        TTF_Font* f = font(font_of[i], px);
        if (SDL_Surface* g = f ? TTF_RenderGlyph32_Blended(f, text[i], white) : nullptr) {
          SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
          // Lines the baselines up: with a line ascent of 30, a face whose ascent is 24 is drawn 6
          // lower.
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
  // The text comes last, so slashes or digits in it cannot be taken for another field.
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
  // The result points into the cache, where end_frame() or drop_all() may free it, so it is not to
  // be kept across frames.
  auto& slot = cache_[key] = std::move(c);
  return slot.laid.texture ? &slot.laid : nullptr;
}

void TextRenderer::end_frame() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A text last used in frame 100 goes at the end of frame 701, when the gap of 601 first
    // exceeds 600.
    bool stale = frame_ - it->second.last_used > kKeepUnusedFrames;
    // Over the cap, texts not used in this frame go too, in cache order, until the total fits;
    // those used in this frame stay even if it does not.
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
