// What the automation console needs of a platform beyond the engine's interface:
// injected input, simulated reachability, recorded outputs.
#pragma once

#include "platform/platform.h"

namespace platform {

class Automation {
 public:
  virtual ~Automation() = default;
  virtual void inject(Event event) = 0;
  virtual void set_reachable(bool reachable) = 0;
  virtual Recorder& recorder() = 0;
};

}  // namespace platform
