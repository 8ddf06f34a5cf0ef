#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fondix::run {

inline constexpr int PictureOutside = -1;
inline constexpr int PictureBlocked = -2;

// One piece of a solution as it is drawn.
struct PicturePiece {
    std::string name;
    int colour = 0;                         // index into the piece palette
    int orientation = -1;                   // index among its kind's orientations
    std::vector<std::pair<int, int>> cells; // (row, column), in reading order
};

// A solution on the puzzle's own grid, whichever engine found it: what the text, JSON and SVG
// writers draw.
struct SolutionPicture {
    int rows = 0;
    int cols = 0;
    std::vector<int> cells; // row by row: the index of the covering piece, or PictureOutside or
                            // PictureBlocked
    std::vector<PicturePiece> pieces; // in the order the JSON lists them

    int At(int row, int col) const { return cells[static_cast<std::size_t>(row) * cols + col]; }
};

// The solution as rows of piece names, '.' for a blocked cell and ' ' outside the board: one
// character a cell when every name has one, else each cell its piece's name padded to the
// longest, cells apart by a space.
std::string PictureText(const SolutionPicture& picture);

// The solution as one line of JSON: the puzzle's name, the solution's number, the rows of the
// text picture, and every piece with its name, orientation and cells [row, col].
std::string PictureJson(const SolutionPicture& picture, const std::string& puzzle,
                        std::uint64_t number);

// Text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

} // namespace fondix::run
