#pragma once

#include "read_result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fondix::puzzle_file {

// One indented line of a picture, as it stands in the file.
struct PictureLine {
    int number = 0; // line number in the file
    std::string_view text;
};

// What a picture draws, and so which characters it may use.
enum class PictureKind { Board, Piece };

// A picture's characters on a grid, with the common indentation and trailing blanks removed and
// every outside or empty cell (a space or a dot) as a space. Rows are padded to the widest.
struct Picture {
    std::vector<int> lineNumbers; // file line of each row
    int indent = 0;               // characters removed from the front of every line
    int rows = 0;
    int cols = 0;
    std::string cells; // rows * cols: '#', 'x' (boards only) or ' '

    char At(int row, int col) const { return cells[static_cast<std::size_t>(row) * cols + col]; }
    int LineOf(int row) const { return lineNumbers[row]; }
    int ColumnOf(int col) const { return indent + col + 1; }
};

// Builds the picture of lines, or says which character or size is not allowed and where.
// what names the picture in messages, as in "the board's picture".
std::optional<ReadError> BuildPicture(const std::vector<PictureLine>& lines, PictureKind kind,
                                      const std::string& what, Picture& picture);

} // namespace fondix::puzzle_file
