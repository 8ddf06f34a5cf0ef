#pragma once

#include "fondix_engine.h"
#include "solution_picture.h"

namespace fondix::run {

// A stored solution of the built-in engine on its board: the pieces in the set's table order
// with their letters, each coloured by its slot as in the window, blocked cells as such.
SolutionPicture BuiltinPicture(const CFondixEngine& engine, const std::uint8_t* snapshot);

// The index of the orientation in which `slot` lies on the snapshot, -1 when none matches.
int OrientationOnBoard(const CFondixEngine& engine, const std::uint8_t* snapshot, int slot);

} // namespace fondix::run
