// Checking a web address before it is opened.
#include "platform/web_address.h"

#include <cstdint>

#include "platform/printable.h"

namespace platform {

// Refuses at the first step that fails: the scheme, then each code point of the whole address,
// then the host.
bool is_web_address(std::string_view a) {
  auto lower_prefix = [&](std::string_view p) {
    if (a.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i) {
      char c = a[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != p[i]) return false;
    }
    return true;
  };
  size_t rest = 0;
  if (lower_prefix("https://")) rest = 8;
  else if (lower_prefix("http://")) rest = 7;
  else return false;
  for (size_t i = 0; i < a.size();) {
    std::uint32_t code = 0;
    size_t length = decode_utf8(a, i, &code);
    // A length of 0 has to end the loop, since i would not move on.
    if (length == 0 || code == ' ' || is_hidden_code_point(code)) return false;
    i += length;
  }
  // A host must follow the scheme: something before the first '/', '?' or '#'.
  size_t end = a.find_first_of("/?#", rest);
  std::string_view host = a.substr(rest, end == std::string_view::npos ? std::string_view::npos : end - rest);
  return !host.empty() && host.front() != '.' && host.front() != ':' && host.find("..") == std::string_view::npos &&
         host.find('@') == std::string_view::npos;
}

}  // namespace platform
