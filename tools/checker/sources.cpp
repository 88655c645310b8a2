// Reading the room's content files and digesting them for the hint table's record.
#include "tools/checker/sources.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace checker {

std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  // Read as unsigned so that bytes from 0x80 up are not sign-extended into the high bits of h,
  // which would change the digest.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::vector<Source> room_sources(const std::filesystem::path& content_dir) {
  std::vector<Source> out;
  for (const std::string file : {std::string("scenes/") + kRoomScene + ".json", std::string("settings.json")}) {
    std::ifstream in(content_dir / file, std::ios::binary);
    if (!in) {
      // A file that does not open keeps its entry, so the list has the same two files in the same
      // order.
      out.push_back({file, "missing"});
      continue;
    }
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Sixteen digits and the terminating null; %016llx pads with zeros, so a small hash still
    // fills the width.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a64(bytes)));
    out.push_back({file, hex});
  }
  return out;
}

}  // namespace checker
