#include "piece_cells.h"

#include <algorithm>
#include <climits>

namespace fondix::puzzle_file {

std::vector<packing::GridCell> NormalisedCells(std::vector<packing::GridCell> cells) {
    int top = INT_MAX;
    int left = INT_MAX;
    for (const packing::GridCell& cell : cells) {
        top = std::min(top, cell.row);
        left = std::min(left, cell.col);
    }
    for (packing::GridCell& cell : cells) {
        cell.row -= top;
        cell.col -= left;
    }
    std::sort(cells.begin(), cells.end(),
              [](const packing::GridCell& a, const packing::GridCell& b) {
                  return a.row != b.row ? a.row < b.row : a.col < b.col;
              });
    return cells;
}

packing::PuzzleSpec NormalisedPieces(packing::PuzzleSpec puzzle) {
    for (packing::PieceSpec& piece : puzzle.pieces) {
        piece.cells = NormalisedCells(std::move(piece.cells));
    }
    return puzzle;
}

std::vector<packing::GridCell> CellsOfRows(std::string_view rows) {
    std::vector<packing::GridCell> cells;
    int row = 0;
    int col = 0;
    for (char c : rows) {
        if (c == '/') {
            ++row;
            col = 0;
            continue;
        }
        if (c == '#') {
            cells.push_back({row, col});
        }
        ++col;
    }
    return NormalisedCells(std::move(cells));
}

} // namespace fondix::puzzle_file
