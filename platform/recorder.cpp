// Recorded outputs: channels with a read mark each, optionally bounded.
#include "platform/recorder.h"

#include <algorithm>

namespace platform {

void Recorder::add(const std::string& channel, nlohmann::json value) {
  Channel& c = channels_[channel];
  c.values.push_back(std::move(value));
  // The oldest half goes in one step once the channel holds twice the bound: adding
  // stays cheap, and the last `keep_` values are always there.
  if (c.values.size() / 2 >= keep_) {
    std::size_t gone = c.values.size() - keep_;
    c.values.erase(c.values.begin(), c.values.begin() + static_cast<long>(gone));
    c.dropped += gone;
  }
}

const std::vector<nlohmann::json>& Recorder::all(const std::string& channel) const {
  static const std::vector<nlohmann::json> kEmpty;
  auto it = channels_.find(channel);
  return it == channels_.end() ? kEmpty : it->second.values;
}

std::vector<nlohmann::json> Recorder::take_new(const std::string& channel) {
  Channel& c = channels_[channel];
  std::size_t from = std::max(c.read, c.dropped) - c.dropped;
  std::vector<nlohmann::json> out(c.values.begin() + static_cast<long>(from), c.values.end());
  c.read = c.dropped + c.values.size();
  return out;
}

std::size_t Recorder::dropped(const std::string& channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? 0 : it->second.dropped;
}

}  // namespace platform
