// Recorded outputs: append-only channels with a read cursor each.
#include "platform/recorder.h"

namespace platform {

const std::vector<nlohmann::json>& Recorder::all(const std::string& channel) const {
  static const std::vector<nlohmann::json> kEmpty;
  auto it = channels_.find(channel);
  return it == channels_.end() ? kEmpty : it->second;
}

std::vector<nlohmann::json> Recorder::take_new(const std::string& channel) {
  const auto& values = all(channel);
  size_t& cursor = cursors_[channel];
  std::vector<nlohmann::json> out(values.begin() + static_cast<long>(cursor), values.end());
  cursor = values.size();
  return out;
}

}  // namespace platform
