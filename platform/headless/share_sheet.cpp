// Recording share requests.
#include "platform/headless/share_sheet.h"

namespace platform {

void HeadlessShareSheet::open(const ShareRequest& request) {
  nlohmann::ordered_json row;
  row["file"] = request.file.string();
  row["mime_type"] = request.mime_type;
  row["subject"] = request.subject;
  row["text"] = request.text;
  row["title"] = request.title;
  recorder_.add("shares", nlohmann::json::parse(row.dump()));
}

}  // namespace platform
