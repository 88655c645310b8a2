// The headless share sheet: every request is recorded in the "shares" channel.
#pragma once

#include "platform/recorder.h"
#include "platform/share_sheet.h"

namespace platform {

class HeadlessShareSheet : public ShareSheet {
 public:
  explicit HeadlessShareSheet(Recorder& recorder) : recorder_(recorder) {}
  // Records {"file", "mime_type", "subject", "text", "title"}, as handed over.
  void open(const ShareRequest& request) override;
  // The picture stays where it was handed over.
  std::string saved_to() const override { return last_file_; }

 private:
  Recorder& recorder_;
  std::string last_file_;
};

}  // namespace platform
