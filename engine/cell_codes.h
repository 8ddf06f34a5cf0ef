#pragma once

#include <cstdint>

namespace fondix {

// Byte values of a board cell. Values 0 to 11 are the search slot of the piece covering the cell.
inline constexpr std::uint8_t CellEmpty = 0xFF;
inline constexpr std::uint8_t CellMarked = 0xFE; // counted by RegionCheck; free for the windows
inline constexpr std::uint8_t CellWall = 0xFD;

inline constexpr int BoardBytes = 100; // every board layout fits these bytes
inline constexpr int MaxPieces = 12;
inline constexpr int MaxOrientations = 8;
inline constexpr int MaxPieceCells = 6;
inline constexpr int MaxAllowedAnchors = 16;
inline constexpr int PuzzleModeCount = 8;

// An occupancy mask that never fits: every window has at least one bit set.
inline constexpr std::uint64_t NeverFits = ~std::uint64_t{0};

// True for a cell that the occupancy windows treat as free.
constexpr bool IsFreeCell(std::uint8_t code) {
    return code == CellEmpty || code == CellMarked;
}

} // namespace fondix
