#pragma once

#include "fondix_engine.h"
#include "solution_picture.h"

namespace fondix::run {

// Draws the built-in engine's stored solutions on its board, one after another into one
// picture: the pieces in the set's table order with their letters, each coloured by its slot as
// in the window, blocked cells as such. The engine's run must be set up and outlive the painter.
class BuiltinPainter {
public:
    explicit BuiltinPainter(const CFondixEngine& engine);

    // The snapshot's picture, valid until the next call.
    const SolutionPicture& Draw(const std::uint8_t* snapshot);

private:
    const CFondixEngine& engine_;
    int slotOfPiece_[MaxPieces] = {};
    int pieceOfSlot_[MaxPieces] = {};
    SolutionPicture picture_;
};

// One stored solution's picture.
SolutionPicture BuiltinPicture(const CFondixEngine& engine, const std::uint8_t* snapshot);

// The index of the orientation in which `slot` lies on the snapshot, -1 when none matches.
int OrientationOnBoard(const CFondixEngine& engine, const std::uint8_t* snapshot, int slot);

} // namespace fondix::run
