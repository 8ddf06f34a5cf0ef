#pragma once

#include "puzzle_description.h"

#include <vector>

namespace fondix::importers {

// The cells moved so that the smallest row and column are 0, sorted by row, then column: the
// order in which the importers give a piece's cells.
std::vector<packing::GridCell> Normalised(std::vector<packing::GridCell> cells);

} // namespace fondix::importers
