// Reading a JSON file from outside (content, settings, the store) without trusting it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

inline constexpr std::size_t kContentFileLimit = 64u << 20;  // a scene, the settings, the countries

struct JsonFile {
  enum Status { Ok, Missing, Refused } status = Ok;
  nlohmann::json doc;
  std::string error;  // one printable line for Missing and Refused, e.g. "bad JSON: ..."
};

// Reads a regular file of at most `max_bytes` and parses it. A file that is not a
// regular one (a folder, a pipe, a device behind a link) is refused unread, so it
// neither blocks nor fills memory; so is a larger one, and any JSON that does not
// parse, including numbers beyond a double.
JsonFile read_json_file(const std::filesystem::path& file, std::size_t max_bytes = kContentFileLimit);

}  // namespace platform
