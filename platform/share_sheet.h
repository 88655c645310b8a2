// The system share sheet: the player picks an app to hand a file and a text to.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

struct ShareRequest {
  std::filesystem::path file;  // empty: no file
  std::string mime_type;       // empty: none given
  std::string subject;
  std::string text;
  std::string title;  // of the sheet itself; empty: the system's own
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Opens the sheet and returns at once; what the player does with it is not reported.
  virtual void open(const ShareRequest& request) = 0;
};

}  // namespace platform
