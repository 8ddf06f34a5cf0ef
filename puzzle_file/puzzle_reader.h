#pragma once

#include "read_result.h"

#include <string>
#include <string_view>

namespace fondix::puzzle_file {

// Reads the text of a puzzle file; fileName is only for the error. A puzzle read has passed
// packing::FindProblem and has its pieces' cells in normal form (packing::NormalForm).
ReadResult ReadPuzzleText(std::string_view text, const std::string& fileName);

// Reads a puzzle file. Only a regular file of at most MaxFileBytes is read: a directory, a
// FIFO or a device is refused without waiting on it.
ReadResult ReadPuzzleFile(const std::string& path);

} // namespace fondix::puzzle_file
