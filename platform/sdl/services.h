// What the machine tells about itself: network state, language, folders, links.
#pragma once

#include <filesystem>
#include <string>

namespace platform::sdl {

// True when a non-loopback interface is up and a default route goes through one.
// Reads the system's tables only; sends nothing.
bool network_reachable();

// The first of the user's preferred locales as the game names languages ("en", "ja",
// "zh-Hant", "zh-Hans", ...); `fallback` when the system gives none.
std::string preferred_language(const std::string& fallback);
// "zh" with a country or script becomes zh-Hant or zh-Hans; other languages stay as they are.
std::string game_language(const std::string& language, const std::string& country);

// The user's pictures folder (XDG_PICTURES_DIR, the user-dirs file, else ~/Pictures).
std::filesystem::path pictures_dir();

}  // namespace platform::sdl
