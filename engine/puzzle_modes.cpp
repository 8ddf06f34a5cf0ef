#include "puzzle_modes.h"

namespace fondix {

namespace {
constexpr BlockedRect NoBlock{0, -1, 0, -1};
}

const PuzzleModeInfo PuzzleModeTable[PuzzleModeCount] = {
    {104, 110, 6, 10, PieceSetId::Pentomino, 12, 5, 1, NoBlock, "milk-6x10"},
    {105, 111, 5, 12, PieceSetId::Pentomino, 12, 5, 1, NoBlock, "milk-5x12"},
    {106, 112, 4, 15, PieceSetId::Pentomino, 12, 5, 1, NoBlock, "milk-4x15"},
    {107, 113, 3, 20, PieceSetId::Pentomino, 12, 5, 1, NoBlock, "milk-3x20"},
    {108, 114, 8, 8, PieceSetId::Pentomino, 12, 5, 1, {3, 4, 3, 4}, "milk-8x8"},
    {109, 115, 6, 11, PieceSetId::Hexomino, 11, 6, 0, NoBlock, "black-6x11"},
    {129, 130, 5, 8, PieceSetId::Mixed, 8, -1, 0, NoBlock, "white-5x8"},
    {131, 132, 7, 7, PieceSetId::Mixed, 8, -1, 0, {2, 4, 2, 4}, "white-7x7"},
};

const PuzzleModeInfo& GetPuzzleMode(int mode) {
    return PuzzleModeTable[(mode >= 0 && mode < PuzzleModeCount) ? mode : 0];
}

} // namespace fondix
