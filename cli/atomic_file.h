#pragma once

#include <string>

namespace fondix::cli {

// Writes text to path through a temporary file beside it, renamed into place when complete, so
// that a failed write never leaves a half-written file. On failure returns false and a message.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error);

} // namespace fondix::cli
