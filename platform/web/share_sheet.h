// Sharing in a browser: the picture goes to the browser's share sheet where it takes
// files, else it is downloaded.
#pragma once

#include <functional>

#include "platform/platform.h"
#include "platform/recorder.h"
#include "platform/share_sheet.h"

namespace platform::web {

class WebShareSheet : public ShareSheet {
 public:
  using Notify = std::function<void(LogLevel, const std::string&)>;
  // `recorder` may be null; each request goes to its "shares" channel, with "notice".
  WebShareSheet(Recorder* recorder, Notify notify) : recorder_(recorder), notify_(std::move(notify)) {}
  void open(const ShareRequest& request) override;

 private:
  Recorder* recorder_;
  Notify notify_;
};

}  // namespace platform::web
