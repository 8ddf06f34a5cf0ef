#pragma once

#include "fondix_engine.h"

#include <string>

namespace fondix::cli {

// A solution as rows of letters, one letter per piece shape, '.' for a blocked cell.
std::string SolutionText(const CFondixEngine& engine, const std::uint8_t* snapshot);

// A solution as one line of JSON: the puzzle, the rows of letters, and every piece with its
// shape letter, orientation (index in the piece's list of orientations) and cells [row, col].
std::string SolutionJson(const CFondixEngine& engine, const std::uint8_t* snapshot, int number);

// The index of the orientation in which `slot` lies on the snapshot, -1 when none matches.
int OrientationOnBoard(const CFondixEngine& engine, const std::uint8_t* snapshot, int slot);

} // namespace fondix::cli
