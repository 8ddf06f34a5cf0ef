#pragma once

#include "cell_codes.h"
#include "placement.h"

#include <cstdint>

namespace fondix {

// The one way a piece goes onto a board and comes off it again: its slot is written into the
// cells of a placement, and CellEmpty back.

// Gives placement the cells of orientation with its first cell on anchor.
inline void SetPlacementCells(PlacementRecord& placement, const OrientationRecord& orientation,
                              int anchor) {
    placement.cellCount = orientation.shape->count;
    for (int k = 0; k < placement.cellCount; ++k) {
        placement.cells[k] = anchor + orientation.cellOffsets[k];
    }
}

// True when every cell of the placement is empty on board.
inline bool CellsAreEmpty(const std::uint8_t* board, const PlacementRecord& placement) {
    for (int k = 0; k < placement.cellCount; ++k) {
        if (board[placement.cells[k]] != CellEmpty) {
            return false;
        }
    }
    return true;
}

// Writes slot into every cell of the placement.
inline void PutPieceOnBoard(std::uint8_t* board, const PlacementRecord& placement, int slot) {
    for (int k = 0; k < placement.cellCount; ++k) {
        board[placement.cells[k]] = static_cast<std::uint8_t>(slot);
    }
}

// Empties every cell of the placement.
inline void TakePieceOffBoard(std::uint8_t* board, const PlacementRecord& placement) {
    for (int k = 0; k < placement.cellCount; ++k) {
        board[placement.cells[k]] = CellEmpty;
    }
}

} // namespace fondix
