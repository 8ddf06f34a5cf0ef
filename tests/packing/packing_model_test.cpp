// The compiled puzzle: shapes, the search's grid, the symmetry group and the restricted piece.

#include "packing_model.h"
#include "puzzle_builders.h"
#include "puzzle_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fondix::packing {
namespace {

using namespace testing;

TEST(FixedShapes, NormalFormMovesToTheCornerAndSortsInReadingOrder) {
    EXPECT_EQ(NormalForm({{3, 5}, {2, 6}, {3, 4}}), (FixedShape{{0, 2}, {1, 0}, {1, 1}}));
    EXPECT_EQ(NormalForm({{-2, 9}, {-3, 10}}), (FixedShape{{0, 1}, {1, 0}}));
    EXPECT_EQ(NormalForm({{-2, -2}}), (FixedShape{{0, 0}}));
    EXPECT_TRUE(NormalForm({}).empty());
}

TEST(FixedShapes, CountsOfTheClassicPieces) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::size_t free, oneSided;
    };
    const Case cases[] = {
        {"monomino", {"#"}, 1, 1},
        {"domino", {"##"}, 2, 2},
        {"square", {"##", "##"}, 1, 1},
        {"L tetromino", {"###", "#.."}, 8, 4},
        {"S tetromino", {".##", "##."}, 4, 2},
        {"X", {".#.", "###", ".#."}, 1, 1},
        {"F", {".##", "##.", ".#."}, 8, 4},
        {"T", {"###", ".#.", ".#."}, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PieceSpec piece = PieceFromPicture(c.name, c.picture);
        EXPECT_EQ(FixedShapesOf(piece.cells, PieceMotion::Free).size(), c.free);
        EXPECT_EQ(FixedShapesOf(piece.cells, PieceMotion::OneSided).size(), c.oneSided);
        EXPECT_EQ(FixedShapesOf(piece.cells, PieceMotion::Fixed).size(), 1u);
    }
    // The twelve pentominoes take 63 fixed shapes in all.
    std::size_t total = 0;
    for (const PieceSpec& piece : CataloguePieces(PieceSetId::Pentomino)) {
        total += FixedShapesOf(piece.cells, PieceMotion::Free).size();
    }
    EXPECT_EQ(total, 63u);
}

TEST(FixedShapes, AFixedPieceKeepsItsDrawingWhereverItWasDrawn) {
    const std::vector<GridCell> drawn = {{5, 7}, {5, 8}, {6, 7}};
    const std::vector<FixedShape> shapes = FixedShapesOf(drawn, PieceMotion::Fixed);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0], (FixedShape{{0, 0}, {0, 1}, {1, 0}}));
}

// The turns of the puzzle's group, in order.
std::vector<PlaneTurn> Turns(const PuzzleSpec& puzzle) {
    EXPECT_FALSE(FindProblem(puzzle)) << "a model needs a puzzle that can be solved";
    const PackingModel model(puzzle);
    std::vector<PlaneTurn> turns;
    for (const Symmetry& symmetry : model.Group()) {
        turns.push_back(symmetry.turn);
    }
    return turns;
}

TEST(Symmetries, FollowTheBoardAndWhatThePiecesAllow) {
    using enum PlaneTurn;
    const std::vector<PieceSpec> pentominoes = CataloguePieces(PieceSetId::Pentomino);
    const std::vector<PieceSpec> dominoes = {PieceFromPicture("D", {"##"}, 0, UnlimitedCopies)};
    // An odd area: a monomino takes the odd cell.
    const std::vector<PieceSpec> oddArea = {PieceFromPicture("M", {"#"}, 1, 1),
                                            PieceFromPicture("D", {"##"}, 0, UnlimitedCopies)};
    const std::vector<PieceSpec> chiral = {
        PieceFromPicture("L", {"###", "#.."}, 0, UnlimitedCopies, PieceMotion::OneSided)};
    struct Case {
        const char* name;
        PuzzleSpec puzzle;
        std::vector<PlaneTurn> expected;
    };
    const Case cases[] = {
        {"rectangle",
         Puzzle(Rectangle(6, 10), pentominoes),
         {Identity, Half, MirrorRows, MirrorCols}},
        {"square",
         Puzzle(Rectangle(4, 4), dominoes),
         {Identity, Quarter, Half, ThreeQuarters, MirrorRows, MirrorCols, MirrorDiagonal,
          MirrorAnti}},
        {"square, one-sided pieces",
         Puzzle(Rectangle(4, 4), chiral),
         {Identity, Quarter, Half, ThreeQuarters}},
        {"L-shaped board",
         Puzzle(BoardFromPicture({"##..", "##..", "####", "####"}), dominoes),
         {Identity, MirrorAnti}},
        {"blocked cell off centre",
         Puzzle(BoardFromPicture({"x###", "####", "####", "####"}), oddArea),
         {Identity, MirrorDiagonal}},
        {"outside cells count like blocked ones",
         Puzzle(BoardFromPicture({".###", "####", "####", "####"}), oddArea),
         {Identity, MirrorDiagonal}},
        {"a fixed piece",
         Puzzle(Rectangle(2, 3), {PieceFromPicture("L", {"##", "#."}, 0, 2, PieceMotion::Fixed),
                                  PieceFromPicture("J", {"##", ".#"}, 0, 2, PieceMotion::Fixed)}),
         {Identity, MirrorCols}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Turns(c.puzzle), c.expected);
    }
}

TEST(Symmetries, MirrorImagesOfOneSidedKindsExchangeTheirKinds) {
    const int any = UnlimitedCopies;
    const PuzzleSpec puzzle = Puzzle(
        Rectangle(4, 4), {PieceFromPicture("L", {"###", "#.."}, 0, any, PieceMotion::OneSided),
                          PieceFromPicture("O", {"##", "##"}, 0, any),
                          PieceFromPicture("J", {"###", "..#"}, 0, any, PieceMotion::OneSided)});
    const PackingModel model(puzzle);
    ASSERT_EQ(model.Group().size(), 8u);
    for (const Symmetry& symmetry : model.Group()) {
        const bool mirror = static_cast<int>(symmetry.turn) >= 4;
        EXPECT_EQ(symmetry.kindMap,
                  mirror ? std::vector<int>({2, 1, 0}) : std::vector<int>({0, 1, 2}));
    }
}

TEST(Symmetries, DifferentCopyCountsKeepMirrorImagesApart) {
    const PuzzleSpec puzzle =
        Puzzle(Rectangle(4, 4), {PieceFromPicture("L", {"###", "#.."}, 0, 2, PieceMotion::OneSided),
                                 PieceFromPicture("J", {"###", "..#"}, 0, 3, PieceMotion::OneSided),
                                 PieceFromPicture("O", {"##", "##"}, 0, UnlimitedCopies)});
    EXPECT_EQ(PackingModel(puzzle).Group().size(), 4u);
}

TEST(SearchGrid, RunsAlongTheShorterSideAndMapsBackToThePuzzlesCells) {
    const PuzzleSpec tall = Puzzle(BoardFromPicture({"...", ".##", ".##", ".##", ".##", ".##"}),
                                   {PieceFromPicture("D", {"##"}, 0, UnlimitedCopies)});
    const PackingModel model(tall);
    EXPECT_TRUE(model.Transposed());
    EXPECT_EQ(model.Rows(), 2);
    EXPECT_EQ(model.Cols(), 5);
    EXPECT_EQ(model.FillCount(), 10);
    std::vector<GridCell> cells;
    for (int cell = 0; cell < model.CellCount(); ++cell) {
        cells.push_back(model.PuzzleCell(cell));
    }
    // Column by column of the search's grid is row by row of the puzzle's.
    EXPECT_EQ(cells[0], (GridCell{1, 1}));
    EXPECT_EQ(cells[1], (GridCell{1, 2}));
    EXPECT_EQ(cells[2], (GridCell{2, 1}));
    EXPECT_EQ(cells[9], (GridCell{5, 2}));
}

TEST(Restriction, TakesAKindEverySymmetryKeepsWithOneCopyAndTheFewestStarts) {
    const PackingModel pentominoes(
        Puzzle(Rectangle(6, 10), CataloguePieces(PieceSetId::Pentomino)));
    ASSERT_GE(pentominoes.RestrictedKind(), 0);
    EXPECT_EQ(pentominoes.Kind(pentominoes.RestrictedKind()).name, "X");
    // Every start's images are other starts of no other class, and it keeps itself.
    for (const RestrictedPlacement& start : pentominoes.RestrictedPlacements()) {
        ASSERT_FALSE(start.keepers.empty());
        EXPECT_EQ(start.keepers.front(), 0);
    }

    // Kinds with several copies, or that a mirror exchanges, cannot be restricted.
    const int any = UnlimitedCopies;
    const PackingModel tiles(Puzzle(Rectangle(4, 4), FreeTetrominoes(0, any)));
    EXPECT_EQ(tiles.RestrictedKind(), -1);
    const PackingModel chiral(Puzzle(
        Rectangle(2, 4), {PieceFromPicture("L", {"###", "#.."}, 1, 1, PieceMotion::OneSided),
                          PieceFromPicture("J", {"###", "..#"}, 1, 1, PieceMotion::OneSided)}));
    EXPECT_EQ(chiral.Group().size(), 4u);
    EXPECT_EQ(chiral.RestrictedKind(), -1);
}

TEST(Restriction, StartsThatCutOffAnUnfillableRegionAreLeftOut) {
    // On 3 x 20 the plus fits in the middle row only; just the positions leaving regions of
    // five, ten, ... cells remain, and of each mirror pair one.
    const PackingModel model(Puzzle(Rectangle(3, 20), CataloguePieces(PieceSetId::Pentomino)));
    ASSERT_EQ(model.Kind(model.RestrictedKind()).name, "X");
    for (const RestrictedPlacement& start : model.RestrictedPlacements()) {
        const int column = start.anchor / model.Rows();
        EXPECT_EQ(column % 5, 1) << "the plus's left column leaves a multiple of five cells";
    }
    EXPECT_EQ(model.RestrictedPlacements().size(), 2u); // columns 1, 6 (11 and 16 are images)
}

// Whether the cells, taken off the board, close off a region next to them of at most
// SmallRegionLimit cells whose area is not among the given ones: found cell by cell.
bool ClosesOffUnfillableRegion(const PackingModel& model, const std::vector<int>& piece,
                               const AreaSet& fillable) {
    std::vector<bool> taken(static_cast<std::size_t>(model.CellCount()), false);
    for (const int cell : piece) {
        taken[cell] = true;
    }
    const auto neighbours = [&](int cell) {
        std::vector<int> found;
        const int row = cell % model.Rows();
        const int col = cell / model.Rows();
        const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& step : steps) {
            const int r = row + step[0];
            const int c = col + step[1];
            if (r >= 0 && r < model.Rows() && c >= 0 && c < model.Cols() &&
                model.IsFill(model.CellIndex(r, c))) {
                found.push_back(model.CellIndex(r, c));
            }
        }
        return found;
    };
    for (const int cell : piece) {
        for (const int start : neighbours(cell)) {
            if (taken[start]) {
                continue;
            }
            std::vector<int> stack{start};
            taken[start] = true;
            int size = 0;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                ++size;
                for (const int next : neighbours(at)) {
                    if (!taken[next]) {
                        taken[next] = true;
                        stack.push_back(next);
                    }
                }
            }
            if (size <= SmallRegionLimit && !fillable[size]) {
                return true;
            }
        }
    }
    return false;
}

TEST(Placements, ThoseThatCloseOffAnUnfillableRegionAreLeftOut) {
    struct Case {
        std::string name;
        PuzzleSpec puzzle;
    };
    // Boards of up to 64 cells and larger ones, with and without holes.
    const std::vector<Case> cases = {
        {"pentominoes 3 x 20", Puzzle(Rectangle(3, 20), CataloguePieces(PieceSetId::Pentomino))},
        {"pentominoes 8 x 8 with four holes",
         Puzzle(BoardFromPicture({"########", "########", "##.##.##", "########", "########",
                                  "##.##.##", "########", "########"}),
                CataloguePieces(PieceSetId::Pentomino))},
        {"tetrominoes 6 x 10", Puzzle(Rectangle(6, 10), FreeTetrominoes(0, 3))},
        {"tetrominoes 4 x 17", Puzzle(Rectangle(4, 17), FreeTetrominoes(0, 4))},
        {"tetrominoes 9 x 9 with its centre blocked",
         Puzzle(BoardFromPicture({"#########", "#########", "#########", "#########", "####.####",
                                  "#########", "#########", "#########", "#########"}),
                FreeTetrominoes(0, 5))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(FindProblem(c.puzzle));
        const PackingModel model(c.puzzle);
        const AreaSet fillable = CoverableAreas(c.puzzle.pieces, LeastCopies::Waived);
        int leftOut = 0;
        for (int anchor = 0; anchor < model.CellCount(); ++anchor) {
            for (int k = 0; k < model.KindCount(); ++k) {
                const int orientations = static_cast<int>(model.Kind(k).orientations.size());
                for (int o = 0; o < orientations; ++o) {
                    if (!model.IsFill(anchor) || !model.LiesOnBoard(k, o, anchor)) {
                        continue;
                    }
                    const bool closesOff = ClosesOffUnfillableRegion(
                        model, model.PlacementCells(k, o, anchor), fillable);
                    const bool kept = (model.FittingOrientations(anchor, k) >> o & 1) != 0;
                    EXPECT_EQ(kept, !closesOff)
                        << model.Kind(k).name << " orientation " << o << " at cell " << anchor;
                    leftOut += closesOff;
                }
            }
        }
        EXPECT_GT(leftOut, 0) << "the case shows no placement to leave out";
    }
}

} // namespace
} // namespace fondix::packing
