// Reading the room's content files once: parsed for the room, digested for the hint table.
#include "tools/checker/room_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/settings_checks.h"

namespace checker {

namespace {

std::string digest_of(const std::optional<std::string>& bytes) {
  if (!bytes) return "missing";
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a64(*bytes)));
  return hex;
}

// The bytes as JSON, or why they are none: the same words as the engine's own reader.
platform::JsonFile parse(const std::optional<std::string>& bytes) {
  platform::JsonFile out;
  if (!bytes) {
    out.status = platform::JsonFile::Missing;
    return out;
  }
  try {
    out.doc = nlohmann::json::parse(*bytes);
  } catch (const nlohmann::json::exception& e) {
    out.status = platform::JsonFile::Refused;
    out.error = std::string("bad JSON: ") + e.what();
  }
  return out;
}

}  // namespace

std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::optional<std::string> read_bytes(const std::filesystem::path& file, std::size_t max_bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > max_bytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad() || bytes.size() > max_bytes) return std::nullopt;
  return bytes;
}

RoomFiles read_room_files(const std::filesystem::path& content_dir) {
  RoomFiles out;
  const std::string scene_file = std::string("scenes/") + kRoomScene + ".json";
  const auto scene = read_bytes(content_dir / scene_file);
  const auto settings = read_bytes(content_dir / "settings.json");
  out.sources = {{scene_file, digest_of(scene)}, {"settings.json", digest_of(settings)}};
  out.scene = parse(scene);
  // The scene's own faults are told by the engine as it builds it; the settings', here,
  // as the game refuses to start on them.
  platform::JsonFile read = parse(settings);
  std::error_code ec;
  if (!std::filesystem::is_directory(content_dir, ec))
    out.error = "no content folder " + content_dir.string();
  else if (read.status == platform::JsonFile::Missing)
    out.error = std::filesystem::exists(content_dir / "settings.json", ec)
                    ? "settings.json: not a readable file of at most " + std::to_string(platform::kContentFileLimit) + " bytes"
                    : "settings.json: no such file";
  else if (read.status != platform::JsonFile::Ok)
    out.error = "settings.json: " + read.error;
  else if (!read.doc.is_object())
    out.error = "settings.json: expected an object, found " + std::string(read.doc.type_name());
  else if (auto errors = engine::check_settings(read.doc); !errors.empty())
    out.error = errors.front();
  else
    out.settings = std::move(read.doc);
  return out;
}

}  // namespace checker
