// Counts that are known independently: the built-in engine's, and published ones.

#include "packing_search.h"
#include "puzzle_builders.h"
#include "puzzle_check.h"
#include "puzzle_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fondix::packing {
namespace {

using namespace testing;

SearchCounts Solve(const PuzzleSpec& puzzle) {
    EXPECT_FALSE(FindProblem(puzzle));
    const PackingModel model(puzzle);
    auto search = PackingSearch::Create(model);
    search->SearchAll({});
    return search->Counts();
}

// A built-in puzzle described from the engine's own tables.
PuzzleSpec BuiltinPuzzle(int mode) {
    const PuzzleModeInfo& info = GetPuzzleMode(mode);
    PuzzleSpec puzzle = Puzzle(Rectangle(info.rows, info.cols), CataloguePieces(info.pieceSet));
    for (int r = info.blocked.firstRow; r <= info.blocked.lastRow; ++r) {
        for (int c = info.blocked.firstCol; c <= info.blocked.lastCol; ++c) {
            puzzle.board.cells[static_cast<std::size_t>(r) * info.cols + c] = BoardCell::Blocked;
        }
    }
    return puzzle;
}

// The twelve free pentominoes and, as separate one-sided kinds, the mirror images of the six
// that differ from theirs.
std::vector<PieceSpec> OneSidedPentominoes() {
    std::vector<PieceSpec> pieces;
    for (PieceSpec piece : CataloguePieces(PieceSetId::Pentomino)) {
        const bool chiral = FixedShapesOf(piece.cells, PieceMotion::Free).size() !=
                            FixedShapesOf(piece.cells, PieceMotion::OneSided).size();
        piece.motion = PieceMotion::OneSided;
        pieces.push_back(piece);
        if (chiral) {
            PieceSpec mirror = piece;
            mirror.name += "'";
            for (GridCell& cell : mirror.cells) {
                cell.col = -cell.col;
            }
            pieces.push_back(mirror);
        }
    }
    return pieces;
}

TEST(KnownCounts, EveryBuiltinPuzzleHasTheBuiltinEnginesNumberOfClasses) {
    // The built-in engine's counts, which the window shows and its own tests pin.
    const std::uint64_t expected[PuzzleModeCount] = {2339, 1010, 368, 2, 65, 1, 7764, 95};
    for (int mode = 0; mode < PuzzleModeCount; ++mode) {
        SCOPED_TRACE(GetPuzzleMode(mode).name);
        const PuzzleSpec puzzle = BuiltinPuzzle(mode);
        const SearchCounts counts = Solve(puzzle);
        EXPECT_EQ(counts.distinct, expected[mode]);
        // No filling of these boards is its own image, so each class holds one per symmetry.
        EXPECT_EQ(counts.all, counts.distinct * PackingModel(puzzle).Group().size());
    }
}

TEST(KnownCounts, PublishedPentominoCounts) {
    const PuzzleSpec withoutCorners =
        Puzzle(BoardFromPicture({".######.", "########", "########", "########", "########",
                                 "########", "########", ".######."}),
               CataloguePieces(PieceSetId::Pentomino));
    EXPECT_EQ(Solve(withoutCorners).distinct, 2170u);

    std::vector<PieceSpec> withSquare = CataloguePieces(PieceSetId::Pentomino);
    withSquare.push_back(PieceFromPicture("O", {"##", "##"}));
    EXPECT_EQ(Solve(Puzzle(Rectangle(8, 8), withSquare)).distinct, 16146u);

    EXPECT_EQ(Solve(Puzzle(Rectangle(3, 30), OneSidedPentominoes())).distinct, 46u);
}

TEST(KnownCounts, PublishedTetrominoTilings) {
    const int any = UnlimitedCopies;
    EXPECT_EQ(Solve(Puzzle(Rectangle(4, 4), FreeTetrominoes(0, any))).all, 117u);
    EXPECT_EQ(Solve(Puzzle(Rectangle(4, 6), FreeTetrominoes(0, any))).all, 2003u);
}

} // namespace
} // namespace fondix::packing
