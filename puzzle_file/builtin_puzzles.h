#pragma once

#include "puzzle_description.h"

#include <string>

namespace fondix::puzzle_file {

// The built-in puzzles, numbered as the engine's modes.
inline constexpr int BuiltinPuzzleCount = 8;

// Built-in puzzle mode (0 to 7) as a puzzle description: its board with the blocked rectangle as
// blocked cells, its pieces named by the engine's letters, one copy each, free or (when the set
// is never turned over) one-sided, cells in normal form. A mode outside 0 to 7 is mode 0, as in
// the engine.
packing::PuzzleSpec BuiltinPuzzleSpec(int mode);

// The file name of a built-in puzzle's example, as "milk-6x10.fdx".
std::string BuiltinPuzzleFileName(int mode);

} // namespace fondix::puzzle_file
