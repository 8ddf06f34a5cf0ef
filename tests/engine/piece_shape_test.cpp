/*
 * Pins the orientation lists that BuildAllOrientations derives from the pentomino, hexomino and
 * mixed piece tables. The tests check how many shapes each piece gets, the order they come in,
 * their normal form and whether mirror images are admitted. Shapes are compared as coordinate
 * lists in stored order, so a change in the sorting of cells fails here as well as a wrong shape.
 */
#include "fondix_engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace fondix {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// Copies only the first count cells, so whatever the rest of the fixed array holds cannot affect a
// comparison.
Cells CellsOf(const PieceShape& shape) {
    Cells cells;
    for (int k = 0; k < shape.count; ++k) {
        cells.emplace_back(shape.cells[k].x, shape.cells[k].y);
    }
    return cells;
}

class Orientations : public ::testing::Test {
protected:
    void SetUp() override { engine.BuildAllOrientations(); }
    CFondixEngine engine;
};

TEST_F(Orientations, CountsPerPieceFollowTheGenerationRule) {
    struct Case {
        const OrientationSet* sets;
        std::vector<int> counts;
    };
    // A piece without symmetry has 8 shapes, four turns of each side, while the plus looks the
    // same after each transform and has 1. Hexominoes stop at 4 because only their turns count.
    const Case cases[] = {
        {engine.PentominoOrientations, {8, 1, 4, 2, 8, 4, 8, 4, 4, 8, 8, 4}},
        {engine.HexominoOrientations, {4, 4, 4, 4, 4, 2, 4, 4, 4, 4, 4}},
        {engine.MixedOrientations, {8, 8, 8, 8, 4, 8, 8, 4}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(c.sets[i].count, c.counts[i]) << "piece " << i;
        }
    }
}

TEST_F(Orientations, TheTurnsComeFirstThenTheTurnsOfTheMirrorImage) {
    // A quarter turn takes (x, y) to (-y, x). Shape 0 becomes (0,0) (-1,0) (0,1) (0,2) (0,3), and
    // moving its leftmost cell to the origin gives shape 1.
    const std::vector<Cells> lPiece = {
        {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {3, 0}},  {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}},
        {{0, 0}, {1, 0}, {2, 0}, {3, -1}, {3, 0}}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}},  {{0, 0}, {1, -3}, {1, -2}, {1, -1}, {1, 0}},
        {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}},  {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}},
    };
    for (std::size_t s = 0; s < lPiece.size(); ++s) {
        EXPECT_EQ(CellsOf(engine.PentominoOrientations[0].shapes[s]), lPiece[s]) << "shape " << s;
    }
    // The origin is the plus's leftmost cell, not a corner of its bounding box, so y can be
    // negative.
    EXPECT_EQ(CellsOf(engine.PentominoOrientations[1].shapes[0]),
              (Cells{{0, 0}, {1, -1}, {1, 0}, {1, 1}, {2, 0}}));
    EXPECT_EQ(CellsOf(engine.PentominoOrientations[3].shapes[0]),
              (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(CellsOf(engine.PentominoOrientations[3].shapes[1]),
              (Cells{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    const std::vector<Cells> threeCell = {{{0, 0}, {0, 1}, {1, 1}},
                                          {{0, 0}, {0, 1}, {1, 0}},
                                          {{0, 0}, {1, 0}, {1, 1}},
                                          {{0, 0}, {1, -1}, {1, 0}}};
    for (std::size_t s = 0; s < threeCell.size(); ++s) {
        EXPECT_EQ(CellsOf(engine.MixedOrientations[7].shapes[s]), threeCell[s]) << "shape " << s;
    }
}

TEST_F(Orientations, EveryShapeIsADistinctNormalForm) {
    const std::pair<const OrientationSet*, int> sets[] = {
        {engine.PentominoOrientations, PentominoCount},
        {engine.HexominoOrientations, HexominoCount},
        {engine.MixedOrientations, MixedCount}};
    for (const auto& [orientationSets, count] : sets) {
        for (int piece = 0; piece < count; ++piece) {
            const OrientationSet& set = orientationSets[piece];
            for (int s = 0; s < set.count; ++s) {
                const PieceShape& shape = set.shapes[s];
                EXPECT_EQ(shape.cells[0].x, 0);
                EXPECT_EQ(shape.cells[0].y, 0);
                for (int k = 1; k < shape.count; ++k) {
                    // Together with the origin check this rules out a second (0,0). A negative y
                    // is accepted when x is positive, as in the plus's (1,-1).
                    EXPECT_TRUE(shape.cells[k].x > 0 || shape.cells[k].y > 0);
                }
                for (int t = 0; t < s; ++t) {
                    EXPECT_FALSE(SameShape(shape, set.shapes[t]));
                }
            }
        }
    }
}

TEST_F(Orientations, HexominoesAreNeverTurnedOver) {
    // Hexomino 2 (an L) differs from its mirror image, which must therefore not be an
    // orientation.
    PieceShape mirror = HexominoSet[2];
    MirrorX(mirror);
    // The stored shapes are in normal form, so the mirror image must be too. Otherwise the shapes
    // could differ by position alone and the test would pass for the wrong reason.
    Normalise(mirror);
    const OrientationSet& set = engine.HexominoOrientations[2];
    for (int s = 0; s < set.count; ++s) {
        EXPECT_FALSE(SameShape(set.shapes[s], mirror));
    }
}

TEST(ShapeBounds, OfNormalFormsAndTheSingleCell) {
    PieceShape plus = PentominoSet[1];
    Normalise(plus);
    EXPECT_EQ(ShapeMaxX(plus), 2);
    EXPECT_EQ(ShapeMinY(plus), -1);
    EXPECT_EQ(ShapeMaxY(plus), 1);
    const PieceShape single{1, {{0, 0}}};
    EXPECT_EQ(ShapeMaxX(single), 0);
    EXPECT_EQ(ShapeMinY(single), 0);
    EXPECT_EQ(ShapeMaxY(single), 0);
}

} // namespace
} // namespace fondix
