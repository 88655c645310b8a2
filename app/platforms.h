// Choosing the platform the program runs on.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/console/command_line.h"
#include "platform/automation.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"

namespace app {

struct RunningPlatform {
  std::unique_ptr<platform::Platform> owner;
  platform::Platform* platform = nullptr;
  platform::Automation* automation = nullptr;
  bool windowed = false;  // a window: the game runs until the player closes it
  std::string no_window;  // why a window was asked for and none opened (the run is headless)
};

// What the window is opened with: the command line's choices and the content's settings.
platform::sdl::SdlOptions window_options(const console::Options& options, const platform::HeadlessOptions& base,
                                        const std::filesystem::path& content_dir, const nlohmann::json& settings);

// `base` holds what the command line says of the screen, folders and queries; a window
// takes what it needs of the content's `settings` from here.
// Headless when asked for; otherwise a window when one can be opened.
RunningPlatform make_platform(const console::Options& options, const platform::HeadlessOptions& base,
                              const std::filesystem::path& content_dir, const nlohmann::json& settings,
                              std::string* error);

}  // namespace app
