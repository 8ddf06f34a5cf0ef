#pragma once

#include "puzzle_spec.h"

#include <vector>

namespace fondix::importers {

// The cells moved so that the smallest row and column are 0, sorted by row, then column.
std::vector<packing::GridCell> Normalised(std::vector<packing::GridCell> cells);

// One representative of the cells under the eight turns and reflections of the plane: the
// smallest of their normalised images. Two cell sets are the same free piece exactly when
// their representatives are equal.
std::vector<packing::GridCell> FreeRepresentative(const std::vector<packing::GridCell>& cells);

} // namespace fondix::importers
