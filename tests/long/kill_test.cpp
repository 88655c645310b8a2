// The store under SIGKILL: a child saves generation after generation through the game's
// own store while the parent kills it at random moments, then checks what a restart reads.
//   kill_test [KILLS=1000] [SEED=1]
// Each save holds a generation number in flags 0..31 and its complement in flags 32..63,
// and flags 64..255 follow the generation too, so a file mixing two saves shows. The child
// reports every save that landed; after a kill the file must hold that generation or the
// one being written (never an older one, never a mix), and a temp file the kill left must
// be gone once the store is opened again.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/prefs.h"
#include "game/state/persistence.h"

namespace {

constexpr int kFlags = 256;

bool bit_of(std::uint32_t generation, int flag) {
  if (flag < 32) return (generation >> flag) & 1;
  if (flag < 64) return (~generation >> (flag - 32)) & 1;
  return ((generation * 2654435761u) >> (flag % 32)) & 1;
}

// The generation a file holds, or -1 for a mix (or a missing flag).
long long generation_in(const engine::Prefs& prefs) {
  if (prefs.values().empty()) return 0;  // nothing landed yet
  std::uint32_t g = 0;
  for (int f = 0; f < 32; ++f)
    if (prefs.get_int(game::progress_key(f)) != 0) g |= 1u << f;
  for (int f = 0; f < kFlags; ++f) {
    if (!prefs.has_key(game::progress_key(f))) return -1;
    if ((prefs.get_int(game::progress_key(f)) != 0) != bit_of(g, f)) return -1;
  }
  return g;
}

// Saves generations from `first` on for ever, writing each landed one to `report`.
[[noreturn]] void save_forever(const std::filesystem::path& file, std::uint32_t first, int report) {
  engine::Prefs prefs(file, nullptr);
  for (std::uint32_t g = first;; ++g) {
    for (int f = 0; f < kFlags; ++f) prefs.set_int(game::progress_key(f), bit_of(g, f) ? 1 : 0);
    if (prefs.flush() && ::write(report, &g, sizeof g) != sizeof g) std::_Exit(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
  unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
  std::mt19937 rng(seed);
  auto dir = std::filesystem::temp_directory_path() / ("escape-room-kill-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "prefs.json";
  auto tmp = dir / "prefs.json.tmp";

  long long last_landed = 0, saves = 0;
  int mixed = 0, lost = 0, temp_left = 0, temp_kept = 0, unreadable = 0;
  auto started = std::chrono::steady_clock::now();
  for (int k = 0; k < kills; ++k) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return 2;
    std::uint32_t first = static_cast<std::uint32_t>(last_landed + 1);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe_fds[0]);
      save_forever(file, first, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    // Somewhere within the first few saves, at a random moment.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 6000)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::uint32_t g = 0;
    long long reported = last_landed;
    while (::read(pipe_fds[0], &g, sizeof g) == sizeof g) {
      reported = g;
      ++saves;
    }
    ::close(pipe_fds[0]);
    if (std::filesystem::exists(tmp)) ++temp_left;

    std::string damaged;
    engine::Prefs restored(file, [&](const std::string& line) { damaged = line; });
    if (std::filesystem::exists(tmp)) ++temp_kept;
    if (!damaged.empty()) {
      ++unreadable;
      std::fprintf(stderr, "kill %d: %s\n", k, damaged.c_str());
    }
    long long found = generation_in(restored);
    if (found < 0) {
      ++mixed;
      std::fprintf(stderr, "kill %d: the file mixes two saves\n", k);
    } else if (found < reported || found > reported + 1) {
      ++lost;
      std::fprintf(stderr, "kill %d: the file holds generation %lld, the last save that landed was %lld\n", k, found,
                   reported);
    }
    last_landed = std::max(reported, found);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::printf("kill test: %d kills, %lld saves landed, %lld generations, %.1f s; lost 0 expected: lost %d, mixed %d, "
              "unreadable %d; temp files left by a kill %d, still there after reopening %d\n",
              kills, saves, last_landed, seconds, lost, mixed, unreadable, temp_left, temp_kept);
  return lost || mixed || unreadable || temp_kept ? 1 : 0;
}
