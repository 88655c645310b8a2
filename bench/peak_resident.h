// The calling process's own peak resident memory, as the figure the window bench reads.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

// Prints "figure peak-resident-MiB N" from the kernel's high mark for this process image
// (what it had resident at most since it was started), when it can be read.
inline void print_peak_resident() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) {
      std::printf("figure peak-resident-MiB %.2f\n", std::stod(line.substr(6)) / 1024.0);
      return;
    }
}

}  // namespace bench
