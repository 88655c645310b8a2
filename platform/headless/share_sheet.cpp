// Recording share requests.
#include "platform/headless/share_sheet.h"

namespace platform {

// Records each share request as JSON and keeps its file path for `saved_to`.
void HeadlessShareSheet::open(const ShareRequest& request) {
  recorder_.add("shares", nlohmann::json::parse(share_record(request).dump()));
  last_file_ = request.file.string();
}

}  // namespace platform
