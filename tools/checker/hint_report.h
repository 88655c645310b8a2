// The hint table as the checker reports it: its figures, then either the table written to
// a file, or its texts' reach and whether the committed table is the one the room gives.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "tools/checker/room.h"

namespace checker {

// Writes the table to `write_to` when given (exit code 0, 2 when it cannot be written),
// else checks content/hints.json and content/hint_steps.json (0 when both hold, else 1).
int report_hints(Room& room, const std::filesystem::path& content, const std::string& write_to, std::ostream& out,
                 std::ostream& err);

}  // namespace checker
