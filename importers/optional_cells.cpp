#include "optional_cells.h"

#include "coverable_areas.h"

#include <algorithm>

namespace fondix::importers {

int SmallestCoverableArea(const std::vector<packing::PieceSpec>& pieces, int from, int to) {
    const packing::AreaSet coverable = packing::CoverableAreas(pieces);
    to = std::min(to, packing::MaxBoardCells);
    for (int area = from; area <= to; ++area) {
        if (coverable.test(area)) {
            return area;
        }
    }
    return -1;
}

} // namespace fondix::importers
