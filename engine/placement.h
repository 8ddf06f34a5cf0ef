#pragma once

#include "cell_codes.h"
#include "piece_shape.h"

#include <cstddef>
#include <cstdint>

namespace fondix {

// One orientation of a slot's piece, in the offsets of the current board.
struct OrientationRecord {
    const PieceShape* shape = nullptr; // not owned
    std::int32_t cellOffsets[MaxPieceCells] = {};
    std::uint64_t mask = 0; // bit cellOffsets[k] for every cell k
};

// The piece in one search slot, with the orientations the search uses.
struct PieceRecord {
    std::int32_t orientationCount = 0;
    OrientationRecord orientations[MaxOrientations];
};

// One slot's piece in one orientation with its first cell on an anchor.
struct PlacementRecord {
    std::int32_t cellCount;
    std::int32_t cells[MaxPieceCells]; // absolute board indices
    std::uint64_t mask;                // NeverFits when unusable; 0 for the restricted piece
};

// Every placement whose first cell lies on one board index.
struct AnchorBlock {
    PlacementRecord placements[MaxPieces][MaxOrientations];
    std::uint64_t baseWindow; // walls, blocked cells and the restricted piece from this index on
};

// The masks of one anchor's placements, one cache line per slot.
struct alignas(64) CandidateBlock {
    std::uint64_t masks[MaxPieces][MaxOrientations];
};

inline constexpr std::size_t PlacementTableBytes = sizeof(AnchorBlock) * BoardBytes;
static_assert(sizeof(PlacementRecord) == 40 && PlacementTableBytes == 384800,
              "the placement table layout is part of the engine's memory budget");

// Room for this many snapshots of the largest board layout.
inline constexpr std::size_t SolutionStoreBoards = 7764;
inline constexpr std::size_t SolutionStoreBytes = SolutionStoreBoards * BoardBytes;
static_assert(SolutionStoreBytes == 776400);

} // namespace fondix
