#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fondix::puzzle_file {

// A word of a keyword line and the 1-based column of its first character.
struct Word {
    std::string_view text;
    int column = 0;
};

// The words of a keyword line, split at spaces and tabs. A word that begins with # starts a
// comment that runs to the end of the line.
std::vector<Word> SplitWords(std::string_view line);

// What follows the keyword at the start of a line, without the blanks around it: a title.
std::string_view RestAfterKeyword(std::string_view line);

// Whether a line has nothing but spaces and tabs.
bool IsBlank(std::string_view line);

// Why a piece name is not allowed, or an empty string when it is. badOffset is set to the byte
// offset in the name of the character at fault.
std::string PieceNameProblem(std::string_view name, std::size_t& badOffset);

} // namespace fondix::puzzle_file
