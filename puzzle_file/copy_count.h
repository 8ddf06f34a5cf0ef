#pragma once

#include <string>
#include <string_view>

namespace fondix::puzzle_file {

// How many copies of a piece a puzzle uses: from min to max, max UnlimitedCopies for no limit.
struct CopyCount {
    int min = 1;
    int max = 1;
};

// Reads the word after `count`: N, A..B, * or A..*. On failure returns false and sets error.
bool ParseCopyCount(std::string_view word, CopyCount& count, std::string& error);

// The word `count` takes for a count, as ParseCopyCount reads it.
std::string CopyCountText(const CopyCount& count);

} // namespace fondix::puzzle_file
