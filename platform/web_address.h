// The one definition of a web address the game may open.
#pragma once

#include <string_view>

namespace platform {

// "http://" or "https://" (any case), then a host, with nothing a reader cannot see:
// no spaces or controls (C0, C1, DEL), no other spaces, zero-width or direction marks,
// only valid UTF-8. The host may not be empty, start with '.' or ':', hold ".." or
// carry a "user@" in front of it (that hides the real host behind a plausible one).
bool is_web_address(std::string_view address);

}  // namespace platform
