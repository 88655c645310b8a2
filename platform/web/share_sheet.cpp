// The browser's share sheet, or a download where there is none.
#include "platform/web/share_sheet.h"

#include <fstream>
#include <iterator>

#include "platform/web/browser.h"

namespace platform::web {

// Reads the requested file whole, hands its bytes to share() and turns the outcome into one
// notice. The notice goes to notify_ and, when there is a recorder, into the request's row on the
// "shares" channel, failures included.
void WebShareSheet::open(const ShareRequest& request) {
  std::string notice;
  bool ok = false;
  std::vector<std::uint8_t> bytes;
  if (!request.file.empty()) {
    std::ifstream in(request.file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // An empty path, or a file that yields no bytes (zero length included), ends here without
  // calling the browser.
  if (request.file.empty()) {
    notice = "Nothing to share: no picture was handed over";
  } else if (bytes.empty()) {
    notice = "Nothing to share: cannot read " + request.file.string();
  } else {
    std::string mime = request.mime_type.empty() ? "image/png" : request.mime_type;
    switch (share(bytes, mime, request.file.filename().string(), request.title, request.text)) {
      case Shared::Sheet: notice = "Shared through the browser"; ok = true; break;
      case Shared::Download: notice = "Saved " + request.file.filename().string() + " to your downloads"; ok = true; break;
      case Shared::Failed: notice = "The browser could not share the picture"; break;
    }
  }
  if (notify_) notify_(ok ? LogLevel::Info : LogLevel::Warning, notice);
  if (!recorder_) return;
  nlohmann::ordered_json row = share_record(request);
  row["saved"] = "";
  row["notice"] = notice;
  // The round trip through text turns the ordered row into the plain json type.
  recorder_->add("shares", nlohmann::json::parse(row.dump()));
}

}  // namespace platform::web
