// The system share sheet: the player picks an app to hand a file and a text to.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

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
  // Where the last handed picture can be found by the player (a file they can open), or
  // empty when the system's own sheet took it and shows the player itself.
  virtual std::string saved_to() const { return ""; }
};

// A request as the "shares" channel of the recorder keeps it.
inline nlohmann::ordered_json share_record(const ShareRequest& request) {
  nlohmann::ordered_json row;
  row["file"] = request.file.string();
  row["mime_type"] = request.mime_type;
  row["subject"] = request.subject;
  row["text"] = request.text;
  row["title"] = request.title;
  return row;
}

}  // namespace platform
