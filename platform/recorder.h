// Outputs of a run kept for tests and the console, channel by channel.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// Recorded outputs, read by tests and the console. Each channel is an append-only
// list of JSON values: "sounds" (cue numbers), "urls", "log", "shares", "ads", "scenes".
class Recorder {
 public:
  void add(const std::string& channel, nlohmann::json value) { channels_[channel].push_back(std::move(value)); }
  const std::vector<nlohmann::json>& all(const std::string& channel) const;
  // Values added since the last call for this channel.
  std::vector<nlohmann::json> take_new(const std::string& channel);

 private:
  std::map<std::string, std::vector<nlohmann::json>> channels_;
  std::map<std::string, size_t> cursors_;
};

}  // namespace platform
