#pragma once

#include <cstddef>
#include <string>

namespace fondix::puzzle_file {

// The bytes of a file, or why they could not be read.
struct FileBytes {
    bool ok = false;
    std::string bytes;
    std::string error;
};

// Reads a regular file of at most maxBytes. Anything else (a directory, a FIFO, a device) is
// refused without reading from it, so that a FIFO with no writer never blocks the reader.
FileBytes ReadRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace fondix::puzzle_file
