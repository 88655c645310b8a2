// The fuzz targets: each takes one input as the bytes of a file or script from outside.
// libFuzzer drives them (built with clang, ESCAPE_ROOM_FUZZ=ON); the normal build replays
// their seed corpus and the inputs that once failed, as a test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

int scene_file(const std::uint8_t* data, std::size_t size);      // a scene file, loaded and run a frame
int settings_file(const std::uint8_t* data, std::size_t size);   // settings.json, read and checked
int countries_file(const std::uint8_t* data, std::size_t size);  // countries.json, read
int prefs_file(const std::uint8_t* data, std::size_t size);      // prefs.json, loaded, changed and saved
int script_line(const std::uint8_t* data, std::size_t size);     // script lines split into words
int console_run(const std::uint8_t* data, std::size_t size);     // a short script played on the fixture scene

// A folder of this process, emptied on exit, where targets write their input as a file.
const std::filesystem::path& scratch();

}  // namespace fuzz
