#include "builtin_picture.h"

namespace fondix::run {

namespace {

const OrientationSet& OrientationsOf(const CFondixEngine& engine, int piece) {
    switch (GetPuzzleMode(engine.PuzzleMode).pieceSet) {
    case PieceSetId::Hexomino:
        return engine.HexominoOrientations[piece];
    case PieceSetId::Mixed:
        return engine.MixedOrientations[piece];
    case PieceSetId::Pentomino:
        break;
    }
    return engine.PentominoOrientations[piece];
}

} // namespace

int OrientationOnBoard(const CFondixEngine& engine, const std::uint8_t* snapshot, int slot) {
    PieceShape cells{};
    for (int c = 0; c < engine.Cols; ++c) {
        for (int r = 0; r < engine.Rows; ++r) {
            if (snapshot[engine.BoardIndex(r, c)] == slot && cells.count < MaxPieceCells) {
                cells.cells[cells.count++] = {c, r};
            }
        }
    }
    Normalise(cells);
    const OrientationSet& set = OrientationsOf(engine, engine.SlotPiece[slot]);
    for (int s = 0; s < set.count; ++s) {
        if (SameShape(set.shapes[s], cells)) {
            return s;
        }
    }
    return -1;
}

SolutionPicture BuiltinPicture(const CFondixEngine& engine, const std::uint8_t* snapshot) {
    const PieceSetInfo& set = GetPieceSet(GetPuzzleMode(engine.PuzzleMode).pieceSet);
    SolutionPicture picture;
    picture.rows = engine.Rows;
    picture.cols = engine.Cols;
    picture.cells.assign(static_cast<std::size_t>(engine.Rows) * engine.Cols, PictureOutside);
    // Pieces in the set's table order, so that lines of different runs compare equal.
    int pieceOfSlot[MaxPieces] = {};
    for (int piece = 0; piece < set.count; ++piece) {
        int slot = 0;
        while (slot < engine.PieceCount && engine.SlotPiece[slot] != piece) {
            ++slot;
        }
        pieceOfSlot[slot] = piece;
        PicturePiece drawn;
        drawn.name = std::string(1, set.letters[piece]);
        drawn.colour = slot;
        drawn.orientation = OrientationOnBoard(engine, snapshot, slot);
        for (int r = 0; r < engine.Rows; ++r) {
            for (int c = 0; c < engine.Cols; ++c) {
                if (snapshot[engine.BoardIndex(r, c)] == slot) {
                    drawn.cells.push_back({r, c});
                }
            }
        }
        picture.pieces.push_back(std::move(drawn));
    }
    for (int r = 0; r < engine.Rows; ++r) {
        for (int c = 0; c < engine.Cols; ++c) {
            const std::uint8_t code = snapshot[engine.BoardIndex(r, c)];
            picture.cells[static_cast<std::size_t>(r) * engine.Cols + c] =
                code < MaxPieces   ? pieceOfSlot[code]
                : code == CellWall ? PictureBlocked
                                   : PictureOutside;
        }
    }
    return picture;
}

} // namespace fondix::run
