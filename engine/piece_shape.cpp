/*
 * Expands table pieces into their sets of distinct orientations. Each turn or mirror step works on
 * one scratch shape, which is normalised before it is compared, because the comparison goes
 * position by position and needs equal shapes to share cell order and origin. The extent functions
 * rely on the same normal form.
 */
#include "piece_shape.h"

#include <algorithm>

namespace fondix {

void SortCells(PieceShape& shape) {
    std::sort(shape.cells, shape.cells + shape.count, [](const CellOffset& a, const CellOffset& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
}

void MoveToOrigin(PieceShape& shape) {
    if (shape.count <= 0) {
        return;
    }
    // A copy, because the first pass sets cells[0] to (0, 0) and the remaining cells would then
    // not move.
    const CellOffset origin = shape.cells[0];
    for (int k = 0; k < shape.count; ++k) {
        shape.cells[k].x -= origin.x;
        shape.cells[k].y -= origin.y;
    }
}

// Cells (0, 1), (1, 0), (1, 1) become (0, 0), (1, -1), (1, 0): afterwards no x is negative, but a
// y can be.
void Normalise(PieceShape& shape) {
    SortCells(shape);
    MoveToOrigin(shape);
}

void RotateQuarter(PieceShape& shape) {
    for (int k = 0; k < shape.count; ++k) {
        const CellOffset c = shape.cells[k];
        shape.cells[k] = {-c.y, c.x};
    }
}

void MirrorX(PieceShape& shape) {
    for (int k = 0; k < shape.count; ++k) {
        shape.cells[k].x = -shape.cells[k].x;
    }
}

bool SameShape(const PieceShape& a, const PieceShape& b) {
    if (a.count != b.count) {
        return false;
    }
    for (int k = 0; k < a.count; ++k) {
        if (a.cells[k].x != b.cells[k].x || a.cells[k].y != b.cells[k].y) {
            return false;
        }
    }
    return true;
}

int ShapeMaxX(const PieceShape& shape) {
    return shape.count > 0 ? shape.cells[shape.count - 1].x : 0;
}

int ShapeMinY(const PieceShape& shape) {
    int minY = 0;
    for (int k = 1; k < shape.count; ++k) {
        minY = std::min(minY, shape.cells[k].y);
    }
    return minY;
}

int ShapeMaxY(const PieceShape& shape) {
    int maxY = 0;
    for (int k = 1; k < shape.count; ++k) {
        maxY = std::max(maxY, shape.cells[k].y);
    }
    return maxY;
}

namespace {

bool StoreIfNew(OrientationSet& set, const PieceShape& shape) {
    for (int s = 0; s < set.count; ++s) {
        if (SameShape(set.shapes[s], shape)) {
            return false;
        }
    }
    // No bounds test here: BuildOne offers at most eight shapes, four turns and four mirrored
    // ones, and MaxOrientations must hold them.
    set.shapes[set.count++] = shape;
    return true;
}

void BuildOne(const PieceShape& piece, OrientationSet& set, bool allowMirror) {
    set = OrientationSet{};
    PieceShape work = piece;
    Normalise(work);
    set.shapes[set.count++] = work;

    // The working shape keeps turning whether or not a turn was new.
    for (int turn = 0; turn < 3; ++turn) {
        RotateQuarter(work);
        Normalise(work);
        StoreIfNew(set, work);
    }
    if (!allowMirror) {
        return;
    }
    RotateQuarter(work); // back to the table orientation
    MirrorX(work);
    Normalise(work);
    // One test settles all four mirrored turns: if the mirror image equals some turn of the piece,
    // turning it further gives only turns of the piece again.
    if (!StoreIfNew(set, work)) {
        return; // every mirror image is already among the rotations
    }
    for (int turn = 0; turn < 3; ++turn) {
        RotateQuarter(work);
        Normalise(work);
        StoreIfNew(set, work);
    }
}

} // namespace

void BuildOrientations(const PieceShape* pieces, int pieceCount, OrientationSet* destination,
                       bool allowMirror) {
    for (int i = 0; i < pieceCount; ++i) {
        BuildOne(pieces[i], destination[i], allowMirror);
    }
}

} // namespace fondix
