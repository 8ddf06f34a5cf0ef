#pragma once

// A deliberately plain tiling enumerator, independent of the engine's tables, symmetry rules and
// search, used to check the engine's solutions. Boards are row-major grids of piece numbers.

#include "fondix_engine.h"

#include <set>
#include <vector>

namespace fondix::testing {

using Grid = std::vector<int>; // rows * cols, -1 blocked, else the piece number of the set

// Every image of a grid under the symmetries that map this puzzle's solutions to solutions.
std::vector<Grid> Images(const Grid& grid, int rows, int cols, bool mirrors);

// The smallest image: equal for two grids exactly when they are images of each other.
Grid Canonical(const Grid& grid, int rows, int cols, bool mirrors);

// The canonical forms of all tilings of the puzzle in `mode`.
std::set<Grid> ReferenceSolutionClasses(int mode);

// A stored engine snapshot as a grid of piece numbers (slots mapped back to pieces).
Grid GridOfSnapshot(const CFondixEngine& engine, const std::uint8_t* snapshot);

} // namespace fondix::testing
