#pragma once

#include "puzzle_description.h"

#include <vector>

namespace fondix::importers {

// The smallest total area from `from` to `to` (at most packing::MaxBoardCells) that some choice
// of copies of the pieces covers, or -1 when none does. A result shape with optional cells can
// be read as one whose cells must all be filled exactly when no area below its full size is
// coverable: then every solution fills the optional cells too.
int SmallestCoverableArea(const std::vector<packing::PieceSpec>& pieces, int from, int to);

} // namespace fondix::importers
