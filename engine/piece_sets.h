#pragma once

#include "piece_shape.h"

namespace fondix {

// The three piece catalogues, each piece once, with its cells in table order.
enum class PieceSetId { Pentomino, Hexomino, Mixed };

inline constexpr int PentominoCount = 12;
inline constexpr int HexominoCount = 11;
inline constexpr int MixedCount = 8;

extern const PieceShape PentominoSet[PentominoCount];
extern const PieceShape HexominoSet[HexominoCount];
extern const PieceShape MixedSet[MixedCount];

struct PieceSetInfo {
    const PieceShape* pieces;
    int count;
    bool allowMirror;    // false: the pieces are only turned in the plane
    const char* letters; // one readable letter per piece, for text output
};

const PieceSetInfo& GetPieceSet(PieceSetId id);

} // namespace fondix
