// Choosing the platform the program runs on.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/console/command_line.h"
#include "platform/automation.h"
#include "platform/headless/headless_platform.h"

namespace app {

struct RunningPlatform {
  std::unique_ptr<platform::Platform> owner;
  platform::Platform* platform = nullptr;
  platform::Automation* automation = nullptr;
  bool windowed = false;  // a window: the game runs until the player closes it
  std::string no_window;  // why a window was asked for and none opened (the run is headless)
};

// `base` holds what the command line says of the screen, folders and queries; a window
// takes what it needs of the content's `settings` from here.
// Headless when asked for; otherwise a window when one can be opened.
RunningPlatform make_platform(const console::Options& options, const platform::HeadlessOptions& base,
                              const std::filesystem::path& content_dir, const nlohmann::json& settings,
                              std::string* error);

}  // namespace app
