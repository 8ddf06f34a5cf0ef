#pragma once

#include "puzzle_description.h"

#include <string>

namespace fondix::puzzle_file {

// The puzzle as the text of a puzzle file, in the canonical layout: the version line, the title,
// the board and then each piece with its picture, in order, with only the options that differ
// from the defaults. For a puzzle that packing::FindProblem accepts, with piece names the format
// allows and a title on one line, ReadPuzzleText gives back NormalisedPieces(puzzle). Control
// characters in the title become spaces.
std::string WritePuzzleText(const packing::PuzzleSpec& puzzle);

// The character that draws a board cell in a puzzle file.
char BoardChar(packing::BoardCell cell);

} // namespace fondix::puzzle_file
