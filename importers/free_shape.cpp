#include "free_shape.h"

#include <algorithm>
#include <tuple>

namespace fondix::importers {

namespace {

bool RowMajorLess(const packing::GridCell& a, const packing::GridCell& b) {
    return std::tie(a.row, a.col) < std::tie(b.row, b.col);
}

bool LexicographicLess(const std::vector<packing::GridCell>& a,
                       const std::vector<packing::GridCell>& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), RowMajorLess);
}

} // namespace

std::vector<packing::GridCell> Normalised(std::vector<packing::GridCell> cells) {
    if (cells.empty()) {
        return cells;
    }
    int minRow = cells[0].row;
    int minCol = cells[0].col;
    for (const packing::GridCell& cell : cells) {
        minRow = std::min(minRow, cell.row);
        minCol = std::min(minCol, cell.col);
    }
    for (packing::GridCell& cell : cells) {
        cell.row -= minRow;
        cell.col -= minCol;
    }
    std::sort(cells.begin(), cells.end(), RowMajorLess);
    return cells;
}

std::vector<packing::GridCell> FreeRepresentative(const std::vector<packing::GridCell>& cells) {
    std::vector<packing::GridCell> best = Normalised(cells);
    std::vector<packing::GridCell> image = cells;
    // Quarter turns of the drawing, then of its mirror image: the eight symmetries.
    for (int mirror = 0; mirror < 2; ++mirror) {
        for (int turn = 0; turn < 4; ++turn) {
            for (packing::GridCell& cell : image) {
                cell = {cell.col, -cell.row};
            }
            std::vector<packing::GridCell> candidate = Normalised(image);
            if (LexicographicLess(candidate, best)) {
                best = std::move(candidate);
            }
        }
        for (packing::GridCell& cell : image) {
            cell.col = -cell.col;
        }
    }
    return best;
}

} // namespace fondix::importers
