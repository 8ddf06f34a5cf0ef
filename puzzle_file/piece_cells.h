#pragma once

#include "puzzle_description.h"

#include <string_view>
#include <vector>

namespace fondix::puzzle_file {

// The cells moved so that the topmost row and the leftmost column are 0, in reading order (row
// by row, left to right): the form in which the reader returns every piece.
std::vector<packing::GridCell> NormalisedCells(std::vector<packing::GridCell> cells);

// The puzzle with the cells of every piece in normal form; Read(Write(p)) gives this.
packing::PuzzleSpec NormalisedPieces(packing::PuzzleSpec puzzle);

// The # cells of a small picture written in one line with '/' between rows, as "##/#.".
std::vector<packing::GridCell> CellsOfRows(std::string_view rows);

} // namespace fondix::puzzle_file
