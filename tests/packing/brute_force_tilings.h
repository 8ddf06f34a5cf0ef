#pragma once

#include "puzzle_description.h"

#include <cstdint>

namespace fondix::packing::testing {

struct BruteForceCounts {
    std::uint64_t all = 0;       // every filling
    std::uint64_t classes = 0;   // fillings grouped by the board's symmetries that keep the set
    std::uint64_t ownImages = 0; // fillings that another symmetry than the identity keeps
};

// Lists every filling of a small puzzle with the plainest possible search, then groups them by
// applying each of the square's eight symmetries to every one of them. Written apart from the
// engine, with its own geometry, so that the two can check each other.
BruteForceCounts CountByBruteForce(const PuzzleSpec& puzzle);

} // namespace fondix::packing::testing
