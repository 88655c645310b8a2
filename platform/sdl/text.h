// Labels as textures: SDL_ttf with a chain of fonts picked per character, wrapped in
// the label's width and cached by content until unused for a while.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <string>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/draw_list.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

// One face of a font file (a collection such as Noto CJK holds one face per language).
struct FontFace {
  std::filesystem::path file;
  int index = 0;
};

// The face of the Noto CJK collection that writes `language` ("ja", "ko", "zh-Hant",
// "zh-Hans", ...) in its own letter forms; Japanese for every other language.
int cjk_face_index(const std::string& language);

// Where fonts are looked for: the content's fonts/ folder first, then the system's; the
// CJK collection opened at the face of `language`.
std::vector<FontFace> default_font_files(const std::filesystem::path& content_dir, const std::string& language = "en");

// UTF-8 to code points; bytes that are not UTF-8 become U+FFFD.
std::u32string decode_utf8(const std::string& text);

// How a text falls into lines, before anything is drawn.
struct TextMetrics {
  int width = 0, height = 0, lines = 0;
  std::u32string missing;    // letters that no font of the chain draws
  int words_broken = 0;      // lines cut inside a word because the word alone is wider
  std::vector<int> line_starts;  // the first letter of each line, counted in code points
};

struct LaidText {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  // Each letter's box in the texture, one per code point (empty for line breaks).
  std::vector<SDL_Rect> letters;
};

class TextRenderer {
 public:
  using LogFn = std::function<void(const std::string&)>;

  TextRenderer(SDL_Renderer* renderer, std::vector<FontFace> font_files, LogFn log);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool has_fonts() const { return !fonts_.empty(); }
  // A new chain in place of the old one (fonts that arrived after the start): letters no
  // font drew are looked for again, and every text is laid out anew when next asked for.
  void set_fonts(std::vector<FontFace> font_files);
  // Opens the first face of the chain on a thread while the caller goes on (the window
  // opening): the first text is then laid out without waiting for the font file. Any
  // other use of the fonts first waits for it.
  void open_first_face_ahead();
  // The renderer the texts' textures are made by, when there was none yet at the start.
  void set_renderer(SDL_Renderer* renderer) { renderer_ = renderer; }
  // How many faces of the chain have been opened so far (at any size), or are being opened.
  std::size_t faces_opened() const { return open_.size() + (opening_.valid() ? 1 : 0); }
  // White text of `px_size` pixels wrapped at `wrap_width` pixels (0: no wrapping),
  // lines aligned within the texture. Null when nothing can be drawn.
  const LaidText* get(const std::string& text, int px_size, int wrap_width, HAlign align);
  // The size the text takes as `get` would lay it out; draws nothing (no renderer needed).
  TextMetrics measure(const std::string& text, int px_size, int wrap_width);
  // Index in the chain of the font that draws `cp` (the first font when none has it).
  int font_for(char32_t cp);
  bool provides(char32_t cp);
  // Drops texts not used for a while, and the oldest when over the byte cap.
  void end_frame();

  std::size_t bytes() const { return bytes_; }
  std::size_t entries() const { return cache_.size(); }

 private:
  struct Cached {
    LaidText laid;
    std::size_t bytes = 0;
    long last_used = 0;
  };
  TTF_Font* face(int index);               // opened once, at whatever size it has now; null for one that will not open
  struct Opened {
    TTF_Font* font = nullptr;
    std::string error;  // why it would not open
  };
  Opened open_face(int index) const;  // touches nothing of the renderer's own, so any thread may
  void settle();                      // takes in the face opened ahead, if any
  void note_broken(int index, const std::string& why);
  TTF_Font* font(int index, int px_size);  // the face set to `px_size`
  int first_usable();                      // the first face that opens (0 when none)
  void drop_all();                         // closes every font, forgets every text
  struct Line {
    size_t begin, end;
    int width;
  };
  struct Breaks {
    std::vector<int> font_of, adv;
    std::vector<Line> lines;
    int ascent = 0, line_h = 0, width = 0, words_broken = 0;
  };
  Breaks break_lines(const std::u32string& text, int px_size, int wrap_width);
  LaidText lay_out(const std::u32string& text, int px_size, int wrap_width, HAlign align);

  SDL_Renderer* renderer_;
  std::vector<FontFace> fonts_;  // the chain, in order
  std::set<int> broken_;         // faces of the chain that would not open
  LogFn log_;
  struct OpenFace {
    TTF_Font* font = nullptr;
    int px = 0;  // the size it is set to now
  };
  std::map<int, OpenFace> open_;
  std::future<Opened> opening_;  // the first face, being opened ahead
  std::unordered_map<char32_t, int> coverage_;  // -1: no font of the chain has it
  std::unordered_map<std::string, Cached> cache_;
  std::size_t bytes_ = 0;
  long frame_ = 0;
};

}  // namespace platform::sdl
