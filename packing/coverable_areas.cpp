#include "coverable_areas.h"

#include <algorithm>

namespace fondix::packing {

AreaSet CoverableAreas(const std::vector<PieceSpec>& pieces, LeastCopies least) {
    AreaSet reachable;
    reachable.set(0);
    for (const PieceSpec& piece : pieces) {
        const int size = static_cast<int>(piece.cells.size());
        if (size == 0) {
            continue;
        }
        // Copies past the largest area never matter: cap the range there. A least number above
        // the cap shifts every area out.
        const int cap = MaxBoardCells / size;
        const int low = least == LeastCopies::Waived ? 0 : std::min(piece.minCopies, cap + 1);
        const int high = piece.maxCopies == UnlimitedCopies ? cap : std::min(piece.maxCopies, cap);
        AreaSet required = reachable;
        for (int k = 0; k < low; ++k) {
            required <<= size;
        }
        AreaSet next = required;
        AreaSet step = required;
        for (int k = low; k < high; ++k) {
            step <<= size;
            next |= step;
        }
        reachable = next;
    }
    return reachable;
}

} // namespace fondix::packing
