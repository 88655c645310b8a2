// The content files the checker loads the room from, each read once: the scene's and the
// settings' bytes go to the engine parsed, and their digests to the hint table's record,
// so that a cheap check (tools/content.py --check) can say the table is stale without
// searching the room again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json_file.h"

namespace checker {

// The scene the room is played in; the checker loads it and the settings beside it.
inline constexpr const char* kRoomScene = "veskroom1";

// 64-bit FNV-1a of BYTES: small enough to compute the same way in the content tool.
std::uint64_t fnv1a64(std::string_view bytes);

// The bytes of a regular file of at most `max_bytes`; none when it is missing, is no
// regular file, is larger or cannot be read.
std::optional<std::string> read_bytes(const std::filesystem::path& file,
                                      std::size_t max_bytes = platform::kContentFileLimit);

struct Source {
  std::string file;    // relative to the content folder, with forward slashes
  std::string digest;  // 16 lowercase hex digits, or "missing"
};

// The room's files as read: the scene parsed for the engine (Missing or Refused with
// why), the settings parsed, the files with their digests in a fixed order, and why the
// room cannot be loaded from them (empty when it can).
struct RoomFiles {
  platform::JsonFile scene;
  nlohmann::json settings = nlohmann::json::object();
  std::vector<Source> sources;
  std::string error;
};

RoomFiles read_room_files(const std::filesystem::path& content_dir);

}  // namespace checker
