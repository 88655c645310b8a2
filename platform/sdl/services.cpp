// Machine queries on Linux and Android; SDL where it has an answer.
#include "platform/sdl/services.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace platform::sdl {

namespace {

// Answers questions about the host from what the system itself exposes: interface flags and kernel
// route tables for the network, SDL's locale list for the language, environment variables and the
// user-dirs file for the pictures folder. Network state is gathered first and judged afterwards in
// reachable_through, which touches no system call and so can run on made-up tables. Results are
// not kept here, so a caller that asks often pays for the reads again.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The interfaces as the system lists them, with their flags.
std::vector<NetworkInterface> interfaces() {
  std::vector<NetworkInterface> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a; a = a->ifa_next)
    if (a->ifa_name) out.push_back({a->ifa_name, a->ifa_flags});
  // The names were copied into std::string above, so nothing in the result points into the list
  // freed here.
  freeifaddrs(list);
  return out;
}

// nullopt means the table could not be opened, which reachable_through treats differently from an
// empty string: an empty table is readable and holds no route.
std::optional<std::string> read_table(const char* file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

bool reachable_through(const std::vector<NetworkInterface>& interfaces, const std::optional<std::string>& ipv4_routes,
                       const std::optional<std::string>& ipv6_routes) {
  // Interfaces that are up and running, loopback left out.
  std::set<std::string> live;
  // IFF_UP alone is only the administrative setting; IFF_RUNNING adds that the link is
  // operational, so an enabled port with no cable does not count.
  for (const auto& i : interfaces)
    if ((i.flags & IFF_UP) && (i.flags & IFF_RUNNING) && !(i.flags & IFF_LOOPBACK)) live.insert(i.name);
  if (live.empty()) return false;
  // Where the route tables are closed to apps, an interface that is up is the best sign.
  if (!ipv4_routes && !ipv6_routes) return true;
  // Interfaces named by a default route.
  std::set<std::string> routed;
  if (ipv4_routes) {
    std::istringstream table(*ipv4_routes);
    std::string line;
    std::getline(table, line);  // header
    while (std::getline(table, line)) {
      std::istringstream ss(line);
      std::string iface, dest, gateway, flags;
      // A destination of eight zeros is the default route: "eth0 00000000 ..." adds eth0, while a
      // subnet row with another destination is skipped. A row with fewer than four columns fails
      // the reads and is ignored.
      if (ss >> iface >> dest >> gateway >> flags && dest == "00000000") routed.insert(iface);
    }
  }
  if (ipv6_routes) {
    std::istringstream table(*ipv6_routes);
    std::string line;
    while (std::getline(table, line)) {
      std::istringstream ss(line);
      std::string dest, dest_len, f3, f4, f5, f6, f7, f8, f9, iface;
      // This table has no header line and names the interface in its tenth column. The default
      // route is 32 zeros with prefix length 00; both are tested, since an all-zero destination
      // with a longer prefix is not a default.
      if (ss >> dest >> dest_len >> f3 >> f4 >> f5 >> f6 >> f7 >> f8 >> f9 >> iface && dest_len == "00" &&
          dest == std::string(32, '0') && iface != "lo")
        routed.insert(iface);
    }
  }
  // One interface must be in both sets: a default route on eth0 that is down, with wlan0 up but
  // unrouted, gives false.
  return std::any_of(routed.begin(), routed.end(), [&](const std::string& i) { return live.count(i) > 0; });
}

bool network_reachable() {
#ifdef __EMSCRIPTEN__
  return web::online();
#endif
  return reachable_through(interfaces(), read_table("/proc/net/route"), read_table("/proc/net/ipv6_route"));
}

// ("zh", "TW") gives zh-Hant, ("zh", "") gives zh-Hans, and ("PT", "BR") gives pt with the country
// dropped. An empty language stays empty, which preferred_language turns into its fallback.
std::string game_language(const std::string& language, const std::string& country) {
  std::string lang = lower(language);
  if (lang.empty()) return "";
  if (lang == "zh") {
    std::string c = lower(country);
    if (c == "tw" || c == "hk" || c == "mo" || c == "hant") return "zh-Hant";
    return "zh-Hans";
  }
  return lang;
}

std::string preferred_language(const std::string& fallback) {
  std::string out;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL ends the list with an entry whose language is null, so this test also covers an empty
    // list. The country may be null too and must not reach std::string that way.
    if (locales[0].language) out = game_language(locales[0].language, locales[0].country ? locales[0].country : "");
    SDL_free(locales);
  }
  return out.empty() || out == "c" || out == "posix" ? fallback : out;  // the C locale names no language
}

std::filesystem::path pictures_dir() {
  const char* home_env = std::getenv("HOME");
  std::string home = home_env ? home_env : "";
  // The quotes go first, otherwise $HOME would not be at the start. With home /home/u,
  // "$HOME/Pics" in quotes becomes /home/u/Pics.
  auto expand = [&](std::string v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
    return v;
  };
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) return expand(env);
  std::filesystem::path config = std::getenv("XDG_CONFIG_HOME") && *std::getenv("XDG_CONFIG_HOME")
                                     ? std::filesystem::path(std::getenv("XDG_CONFIG_HOME"))
                                     : std::filesystem::path(home) / ".config";
  if (std::ifstream dirs(config / "user-dirs.dirs"); dirs) {
    std::string line;
    // 17 is the length of "XDG_PICTURES_DIR=", so only the value reaches expand; lines commented
    // out with # fail the prefix test.
    while (std::getline(dirs, line))
      if (line.rfind("XDG_PICTURES_DIR=", 0) == 0) return expand(line.substr(17));
  }
  return std::filesystem::path(home.empty() ? "." : home) / "Pictures";
}

}  // namespace platform::sdl
