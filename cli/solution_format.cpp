#include "solution_format.h"

#include <sstream>

namespace fondix::cli {

namespace {

const PieceSetInfo& SetOf(const CFondixEngine& engine) {
    return GetPieceSet(GetPuzzleMode(engine.PuzzleMode).pieceSet);
}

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

char LetterAt(const CFondixEngine& engine, const std::uint8_t* snapshot, int r, int c) {
    const std::uint8_t code = snapshot[engine.BoardIndex(r, c)];
    if (code < MaxPieces) {
        return SetOf(engine).letters[engine.SlotPiece[code]];
    }
    return code == CellWall ? '.' : ' ';
}

} // namespace

std::string SolutionText(const CFondixEngine& engine, const std::uint8_t* snapshot) {
    std::string text;
    for (int r = 0; r < engine.Rows; ++r) {
        for (int c = 0; c < engine.Cols; ++c) {
            text += LetterAt(engine, snapshot, r, c);
        }
        text += '\n';
    }
    return text;
}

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

std::string SolutionJson(const CFondixEngine& engine, const std::uint8_t* snapshot, int number) {
    const PieceSetInfo& set = SetOf(engine);
    std::ostringstream out;
    out << "{\"puzzle\":\"" << GetPuzzleMode(engine.PuzzleMode).name << "\",\"solution\":" << number
        << ",\"rows\":" << engine.Rows << ",\"cols\":" << engine.Cols << ",\"board\":[";
    for (int r = 0; r < engine.Rows; ++r) {
        out << (r ? ",\"" : "\"");
        for (int c = 0; c < engine.Cols; ++c) {
            out << LetterAt(engine, snapshot, r, c);
        }
        out << '"';
    }
    out << "],\"pieces\":[";
    // Pieces in the set's table order, so that lines of different runs compare equal.
    bool firstPiece = true;
    for (int piece = 0; piece < set.count; ++piece) {
        int slot = 0;
        while (slot < engine.PieceCount && engine.SlotPiece[slot] != piece) {
            ++slot;
        }
        out << (firstPiece ? "" : ",") << "{\"shape\":\"" << set.letters[piece]
            << "\",\"orientation\":" << OrientationOnBoard(engine, snapshot, slot)
            << ",\"cells\":[";
        firstPiece = false;
        bool firstCell = true;
        for (int r = 0; r < engine.Rows; ++r) {
            for (int c = 0; c < engine.Cols; ++c) {
                if (snapshot[engine.BoardIndex(r, c)] == slot) {
                    out << (firstCell ? "" : ",") << '[' << r << ',' << c << ']';
                    firstCell = false;
                }
            }
        }
        out << "]}";
    }
    out << "]}";
    return out.str();
}

} // namespace fondix::cli
