// Platform choice: the headless one until a window platform is built in.
#include "app/platforms.h"

namespace app {

RunningPlatform make_platform(const console::Options& options, const platform::HeadlessOptions& base,
                              const std::filesystem::path& content_dir, std::string* error) {
  (void)options;
  (void)content_dir;
  (void)error;
  RunningPlatform out;
  auto headless = std::make_unique<platform::HeadlessPlatform>(base);
  out.platform = headless.get();
  out.automation = headless.get();
  out.owner = std::move(headless);
  return out;
}

}  // namespace app
