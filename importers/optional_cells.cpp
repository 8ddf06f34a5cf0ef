#include "optional_cells.h"

#include <algorithm>
#include <bitset>

namespace fondix::importers {

int SmallestCoverableArea(const std::vector<packing::PieceSpec>& pieces, int from, int to) {
    using Areas = std::bitset<packing::MaxBoardCells + 1>;
    to = std::min(to, packing::MaxBoardCells);
    if (from > to) {
        return -1;
    }
    Areas reachable;
    reachable.set(0);
    for (const packing::PieceSpec& piece : pieces) {
        const int size = static_cast<int>(piece.cells.size());
        if (size == 0) {
            continue;
        }
        // Copies beyond `to` cells never matter.
        const int cap = to / size + 1;
        const int low = std::min(piece.minCopies, cap);
        const int high =
            piece.maxCopies == packing::UnlimitedCopies ? cap : std::min(piece.maxCopies, cap);
        Areas step = reachable;
        for (int k = 0; k < low; ++k) {
            step <<= size;
        }
        Areas next = step;
        for (int k = low; k < high; ++k) {
            step <<= size;
            next |= step;
        }
        reachable = next;
    }
    for (int area = from; area <= to; ++area) {
        if (reachable.test(area)) {
            return area;
        }
    }
    return -1;
}

} // namespace fondix::importers
