// Outputs of a run kept for tests and the console, channel by channel.
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// Recorded outputs, read by tests and the console. Each channel is a list of JSON values
// in the order they came: "sounds" (cue numbers), "urls", "log", "shares", "ads", "scenes".
// A recorder made with a bound keeps at least the last `keep` values of each channel and
// never more than twice that, so that a long session in a window does not grow without
// end; the console reads what came since its last read, which a script does often.
class Recorder {
 public:
  explicit Recorder(std::size_t keep = std::numeric_limits<std::size_t>::max()) : keep_(keep) {}
  void add(const std::string& channel, nlohmann::json value);
  // The values kept, oldest first.
  const std::vector<nlohmann::json>& all(const std::string& channel) const;
  // Values added since the last call for this channel (those still kept).
  std::vector<nlohmann::json> take_new(const std::string& channel);
  // Values let go to keep the bound, over the whole run.
  std::size_t dropped(const std::string& channel) const;

 private:
  struct Channel {
    std::vector<nlohmann::json> values;
    std::size_t dropped = 0;  // values let go from the front
    std::size_t read = 0;     // values ever added that were read, dropped ones included
  };
  std::size_t keep_;
  std::map<std::string, Channel> channels_;
};

}  // namespace platform
