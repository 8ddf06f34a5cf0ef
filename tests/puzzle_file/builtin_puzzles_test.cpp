#include "builtin_puzzles.h"
#include "named_piece_sets.h"
#include "polyomino_geometry.h"
#include "puzzle_check.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fondix::puzzle_file {
namespace {

using packing::BoardCell;
using packing::PieceMotion;
using testing::Canonical;
using testing::Cells;
using testing::CellsOf;

int CountOf(const packing::BoardSpec& board, BoardCell kind) {
    return static_cast<int>(std::count(board.cells.begin(), board.cells.end(), kind));
}

TEST(BuiltinPuzzles, BoardsPiecesAndNamesOfTheEightPuzzles) {
    struct Case {
        const char* fileName;
        int rows;
        int cols;
        int blocked; // cells, all in one centred square
        std::string names;
        std::vector<int> sizes;
        PieceMotion motion;
    };
    const std::vector<int> pentominoSizes(12, 5);
    const std::vector<int> hexominoSizes(11, 6);
    const std::vector<int> mixedSizes = {6, 6, 6, 5, 5, 5, 4, 3};
    const Case cases[] = {
        {"milk-6x10.fdx", 6, 10, 0, "LXUIPZYTWFNV", pentominoSizes, PieceMotion::Free},
        {"milk-5x12.fdx", 5, 12, 0, "LXUIPZYTWFNV", pentominoSizes, PieceMotion::Free},
        {"milk-4x15.fdx", 4, 15, 0, "LXUIPZYTWFNV", pentominoSizes, PieceMotion::Free},
        {"milk-3x20.fdx", 3, 20, 0, "LXUIPZYTWFNV", pentominoSizes, PieceMotion::Free},
        {"milk-8x8.fdx", 8, 8, 4, "LXUIPZYTWFNV", pentominoSizes, PieceMotion::Free},
        {"black-6x11.fdx", 6, 11, 0, "ABCDEFGHJKM", hexominoSizes, PieceMotion::OneSided},
        {"white-5x8.fdx", 5, 8, 0, "ABCDEFGH", mixedSizes, PieceMotion::Free},
        {"white-7x7.fdx", 7, 7, 9, "ABCDEFGH", mixedSizes, PieceMotion::Free},
    };
    for (int mode = 0; mode < BuiltinPuzzleCount; ++mode) {
        const Case& c = cases[mode];
        const packing::PuzzleSpec puzzle = BuiltinPuzzleSpec(mode);
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(BuiltinPuzzleFileName(mode), c.fileName);
        EXPECT_FALSE(puzzle.title.empty());
        EXPECT_EQ(puzzle.board.rows, c.rows);
        EXPECT_EQ(puzzle.board.cols, c.cols);
        ASSERT_EQ(puzzle.board.cells.size(), static_cast<std::size_t>(c.rows * c.cols));
        EXPECT_EQ(CountOf(puzzle.board, BoardCell::Outside), 0);
        EXPECT_EQ(CountOf(puzzle.board, BoardCell::Blocked), c.blocked);
        // The blocked square sits in the middle: the board looks the same turned half round.
        for (int row = 0; row < c.rows; ++row) {
            for (int col = 0; col < c.cols; ++col) {
                EXPECT_EQ(puzzle.board.At(row, col),
                          puzzle.board.At(c.rows - 1 - row, c.cols - 1 - col));
            }
        }
        ASSERT_EQ(puzzle.pieces.size(), c.names.size());
        for (std::size_t p = 0; p < puzzle.pieces.size(); ++p) {
            const packing::PieceSpec& piece = puzzle.pieces[p];
            EXPECT_EQ(piece.name, std::string(1, c.names[p]));
            EXPECT_EQ(static_cast<int>(piece.cells.size()), c.sizes[p]) << piece.name;
            EXPECT_EQ(piece.motion, c.motion) << piece.name;
            EXPECT_EQ(piece.minCopies, 1);
            EXPECT_EQ(piece.maxCopies, 1);
            EXPECT_EQ(CellsOf(piece.cells), testing::Normalised(CellsOf(piece.cells)));
        }
        EXPECT_EQ(packing::FindProblem(puzzle), std::nullopt)
            << packing::FindProblem(puzzle)->message;
    }
}

TEST(BuiltinPuzzles, MilkPiecesAreTheTwelvePentominoesWithTheirOwnLetters) {
    const NamedPieceSet* pentominoes = FindPieceSet("pentominoes");
    ASSERT_NE(pentominoes, nullptr);
    for (int mode = 0; mode <= 4; ++mode) {
        for (const packing::PieceSpec& piece : BuiltinPuzzleSpec(mode).pieces) {
            const auto same =
                std::find_if(pentominoes->pieces.begin(), pentominoes->pieces.end(),
                             [&](const packing::PieceSpec& p) { return p.name == piece.name; });
            ASSERT_NE(same, pentominoes->pieces.end()) << piece.name;
            EXPECT_EQ(Canonical(CellsOf(piece.cells), PieceMotion::Free),
                      Canonical(CellsOf(same->cells), PieceMotion::Free))
                << piece.name;
        }
    }
}

TEST(BuiltinPuzzles, BlackHexominoesAreElevenDifferentOneSidedShapes) {
    std::set<Cells> shapes;
    std::set<Cells> freeShapes;
    for (const packing::PieceSpec& piece : BuiltinPuzzleSpec(5).pieces) {
        shapes.insert(Canonical(CellsOf(piece.cells), PieceMotion::OneSided));
        freeShapes.insert(Canonical(CellsOf(piece.cells), PieceMotion::Free));
    }
    EXPECT_EQ(shapes.size(), 11u);
    const std::set<Cells> all = testing::AllFreePolyominoes(6);
    for (const Cells& shape : freeShapes) {
        EXPECT_EQ(all.count(shape), 1u);
    }
}

TEST(BuiltinPuzzles, TheEngineTablesRowsAreTheYOffsets) {
    // The engine's first pentomino is its L: four cells along x and one below the first.
    const packing::PuzzleSpec puzzle = BuiltinPuzzleSpec(0);
    EXPECT_EQ(CellsOf(puzzle.pieces[0].cells), (Cells{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}}));
    // The seventh mixed piece runs down y: three cells in a column and one to the right.
    EXPECT_EQ(CellsOf(BuiltinPuzzleSpec(6).pieces[6].cells),
              (Cells{{0, 0}, {1, 0}, {2, 0}, {2, 1}}));
}

TEST(BuiltinPuzzles, ModesOutsideTheTableAreModeZero) {
    EXPECT_EQ(BuiltinPuzzleSpec(-1), BuiltinPuzzleSpec(0));
    EXPECT_EQ(BuiltinPuzzleSpec(BuiltinPuzzleCount), BuiltinPuzzleSpec(0));
}

} // namespace
} // namespace fondix::puzzle_file
