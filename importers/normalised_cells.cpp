#include "normalised_cells.h"

#include <algorithm>
#include <tuple>

namespace fondix::importers {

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
    std::sort(cells.begin(), cells.end(),
              [](const packing::GridCell& a, const packing::GridCell& b) {
                  return std::tie(a.row, a.col) < std::tie(b.row, b.col);
              });
    return cells;
}

} // namespace fondix::importers
