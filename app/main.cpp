// escape-room: the game, and its automation console.
#include <iostream>

#include "app/app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::run_and_exit(args, std::cin, std::cout, std::cerr);
}
