// What the machine tells about itself: network state, language, folders, links.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdl {

// True when a non-loopback interface is up and a default route goes through one.
// Reads the system's tables only; sends nothing.
bool network_reachable();

struct NetworkInterface {
  std::string name;
  unsigned flags = 0;  // IFF_UP, IFF_RUNNING, IFF_LOOPBACK, ...
};
// The decision behind network_reachable, on what it read: the interfaces with their flags
// and the IPv4 and IPv6 route tables as the kernel writes them (nullopt: not readable).
bool reachable_through(const std::vector<NetworkInterface>& interfaces, const std::optional<std::string>& ipv4_routes,
                       const std::optional<std::string>& ipv6_routes);

// The first of the user's preferred locales as the game names languages ("en", "ja",
// "zh-Hant", "zh-Hans", ...); `fallback` when the system gives none.
std::string preferred_language(const std::string& fallback);
// "zh" with a country or script becomes zh-Hant or zh-Hans; other languages stay as they are.
std::string game_language(const std::string& language, const std::string& country);

// The user's pictures folder (XDG_PICTURES_DIR, the user-dirs file, else ~/Pictures).
std::filesystem::path pictures_dir();

}  // namespace platform::sdl
