#pragma once

#include "read_result.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace fondix::puzzle_file {

// Checks that text is what a puzzle file may hold (at most MaxFileBytes of UTF-8 without NUL
// bytes or control characters other than tabs and line ends, lines of at most MaxLineChars
// characters) and splits it into lines without their LF or CR LF ends. A leading byte order
// mark is skipped. The error, if any, has no file name.
std::optional<ReadError> SplitTextLines(std::string_view text,
                                        std::vector<std::string_view>& lines);

// The 1-based column, counted in characters, of the byte at offset in a line of valid UTF-8.
int ColumnAt(std::string_view line, std::size_t offset);

// The character that starts at offset of a line of valid UTF-8, as its bytes.
std::string_view CharacterAt(std::string_view line, std::size_t offset);

} // namespace fondix::puzzle_file
