#pragma once

#include <cstdint>
#include <string>

namespace fondix::run {

// Fills the bytes from the offset on, retrying after a signal; false, with errno set (0 at the
// end of the file), when they cannot all be read.
bool ReadAt(int fd, std::string& bytes, std::uint64_t offset);

} // namespace fondix::run
