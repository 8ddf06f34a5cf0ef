#pragma once

#include "puzzle_description.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fondix::puzzle_file::testing {

// A polyomino as (row, column) pairs, independent of the library's own types.
using Cells = std::vector<std::pair<int, int>>;

Cells CellsOf(const std::vector<packing::GridCell>& cells);

// Moved to row 0 and column 0, sorted.
Cells Normalised(Cells cells);

// The orientations a piece may take: 8 images for Free, the 4 turns for OneSided, itself for
// Fixed; normalised and without repeats.
std::set<Cells> Orientations(const Cells& cells, packing::PieceMotion motion);

// One representative for all the images under motion (the smallest orientation).
Cells Canonical(const Cells& cells, packing::PieceMotion motion);

// Every free polyomino of n cells, as Canonical forms, by growing all of n - 1 cells by a cell.
std::set<Cells> AllFreePolyominoes(int n);

// The picture of the cells: rows of # and . joined by '/'.
std::string RowsOf(const Cells& cells);

} // namespace fondix::puzzle_file::testing
