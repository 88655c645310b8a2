// Choosing the platform the program runs on.
#pragma once

#include <memory>
#include <string>

#include "app/console/command_line.h"
#include "platform/automation.h"
#include "platform/headless/headless_platform.h"

namespace app {

struct RunningPlatform {
  std::unique_ptr<platform::Platform> owner;
  platform::Platform* platform = nullptr;
  platform::Automation* automation = nullptr;
  bool windowed = false;  // a window: the game runs until the player closes it
};

// `base` holds what the command line says of the screen, folders and queries.
// Headless when asked for; otherwise a window when one can be opened.
RunningPlatform make_platform(const console::Options& options, const platform::HeadlessOptions& base,
                              const std::filesystem::path& content_dir, std::string* error);

}  // namespace app
