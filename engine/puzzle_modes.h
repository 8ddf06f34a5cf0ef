#pragma once

#include "piece_sets.h"

namespace fondix {

// The built-in puzzles: the values of PuzzleMode, in the order of the table and of the puzzle
// combo box.
enum PuzzleModeValue : int {
    PuzzleMilk6x10,
    PuzzleMilk5x12,
    PuzzleMilk4x15,
    PuzzleMilk3x20,
    PuzzleMilk8x8,
    PuzzleBlack6x11,
    PuzzleWhite5x8,
    PuzzleWhite7x7,
};
static_assert(PuzzleWhite7x7 + 1 == PuzzleModeCount);

struct BlockedRect {
    int firstRow, lastRow, firstCol, lastCol; // inclusive; empty when firstRow > lastRow
};

// One of the eight built-in puzzles.
struct PuzzleModeInfo {
    int comboTextId; // string id of the mode combo box item
    int captionId;   // string id of the board caption
    int rows;
    int cols;
    PieceSetId pieceSet;
    int pieceCount;
    int regionUnit; // -1: no region check
    int firstPieceRestriction;
    BlockedRect blocked;
    const char* name; // short readable name, for the command line
};

extern const PuzzleModeInfo PuzzleModeTable[PuzzleModeCount];

// The table entry of a mode; a mode outside 0 to 7 is treated as mode 0.
const PuzzleModeInfo& GetPuzzleMode(int mode);

} // namespace fondix
