// The content files the checker loads the room from, each with a digest of its bytes: the
// hint table records them, so that a cheap check (tools/content.py --check) can say the
// table is stale without searching the room again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace checker {

// The scene the room is played in; the checker loads it and the settings beside it.
inline constexpr const char* kRoomScene = "veskroom1";

// 64-bit FNV-1a of BYTES: small enough to compute the same way in the content tool.
std::uint64_t fnv1a64(std::string_view bytes);

struct Source {
  std::string file;    // relative to the content folder, with forward slashes
  std::string digest;  // 16 lowercase hex digits, or "missing"
};

// The files that decide the rules and the buttons, in a fixed order, with their digests.
std::vector<Source> room_sources(const std::filesystem::path& content_dir);

}  // namespace checker
