// Escaping text that a message quotes.
#include "platform/printable.h"

#include <cstdio>

namespace platform {

// `at` must lie inside `s`, as its byte is read before any length check. On failure `code` is left
// as it was.
size_t decode_utf8(std::string_view s, size_t at, std::uint32_t* code) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b = byte(at);
  size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > s.size()) return 0;
  // The mask keeps the payload bits of the first byte. For E2 82 AC the length is 3 and the mask
  // 0x0F, so `c` goes 0x2, 0x82, 0x20AC.
  std::uint32_t c = length == 1 ? b : b & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 would give 0, below the 0x80 that two bytes must reach, so it is refused.
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *code = c;
  return length;
}

bool is_hidden_code_point(std::uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0xA0) ||  // controls, DEL, C1, no-break space
         c == 0xAD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200F) ||  // spaces of other widths, zero-width, direction marks
         (c >= 0x2028 && c <= 0x202F) ||  // line and paragraph separators, embeddings, narrow space
         (c >= 0x205F && c <= 0x206F) ||  // word joiner, invisible operators, isolates
         c == 0x3000 || c == 0x3164 || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFFB) ||
         (c >= 0xE0000 && c <= 0xE007F);  // tag characters
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char buf[16];
  for (size_t i = 0; i < text.size();) {
    std::uint32_t code = 0;
    size_t length = decode_utf8(text, i, &code);
    if (length == 0) {
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(text[i]));
      out += buf;
      // Only one byte is passed over, so a valid sequence right after a broken one is still
      // decoded.
      ++i;
      continue;
    }
    // These three are also hidden code points, so they must be tested first to get their short
    // forms.
    if (code == '\n') out += "\\n";
    else if (code == '\r') out += "\\r";
    else if (code == '\t') out += "\\t";
    else if (is_hidden_code_point(code)) {
      std::snprintf(buf, sizeof buf, "\\u{%04X}", static_cast<unsigned>(code));
      out += buf;
    } else {
      // The original bytes are copied, not encoded again.
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

}  // namespace platform
