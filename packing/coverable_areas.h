#pragma once

#include "puzzle_description.h"

#include <bitset>
#include <vector>

namespace fondix::packing {

// Areas 0 to MaxBoardCells as bits: bit a for area a.
using AreaSet = std::bitset<MaxBoardCells + 1>;

// Whether each piece's least number of copies must be used, or any number up to its most.
enum class LeastCopies { Required, Waived };

// The areas that some choice of copies of the pieces covers exactly. Pieces without cells add
// nothing.
AreaSet CoverableAreas(const std::vector<PieceSpec>& pieces,
                       LeastCopies least = LeastCopies::Required);

} // namespace fondix::packing
