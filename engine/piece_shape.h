#pragma once

#include "cell_codes.h"

#include <cstdint>

namespace fondix {

struct CellOffset {
    std::int32_t x = 0; // column offset
    std::int32_t y = 0; // row offset
};

// One piece in one orientation: its cells as column and row offsets.
struct PieceShape {
    std::int32_t count = 0;
    CellOffset cells[MaxPieceCells] = {};
};

// The distinct orientations of one piece, normal forms in the order of generation.
struct OrientationSet {
    std::int32_t count = 0;
    PieceShape shapes[MaxOrientations] = {};
};

// Sorts the cells ascending by x, ties by ascending y.
void SortCells(PieceShape& shape);
// Translates the shape so that its first cell is (0, 0).
void MoveToOrigin(PieceShape& shape);
// SortCells, then MoveToOrigin: the normal form.
void Normalise(PieceShape& shape);
// Turns every cell (x, y) into (-y, x).
void RotateQuarter(PieceShape& shape);
// Turns every cell (x, y) into (-x, y).
void MirrorX(PieceShape& shape);
// Same count and the same cells position by position.
bool SameShape(const PieceShape& a, const PieceShape& b);
// The x of the last cell: the largest x of a normal form.
int ShapeMaxX(const PieceShape& shape);
// The smallest of 0 and the y of cells 1 onwards: the smallest y of a normal form.
int ShapeMinY(const PieceShape& shape);
// The largest of 0 and the y of cells 1 onwards: the largest y of a normal form.
int ShapeMaxY(const PieceShape& shape);

// Expands each of pieceCount table pieces into its distinct orientations: the four turns of the
// table shape, then (with allowMirror) the turns of its mirror image, each as far as new.
void BuildOrientations(const PieceShape* pieces, int pieceCount, OrientationSet* destination,
                       bool allowMirror);

} // namespace fondix
