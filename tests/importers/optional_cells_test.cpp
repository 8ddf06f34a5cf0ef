#include "optional_cells.h"

#include "import_test_support.h"

#include <gtest/gtest.h>

namespace fondix::importers {
namespace {

using testing::Piece;

TEST(OptionalCells, SmallestCoverableAreaInARange) {
    // One or two dominoes and at most one straight tromino cover 2, 4, 5 or 7 cells.
    const std::vector<packing::PieceSpec> pieces = {Piece("D", {"##"}, 1, 2),
                                                    Piece("I", {"###"}, 0, 1)};
    EXPECT_EQ(SmallestCoverableArea(pieces, 0, 10), 2);
    EXPECT_EQ(SmallestCoverableArea(pieces, 3, 10), 4);
    EXPECT_EQ(SmallestCoverableArea(pieces, 6, 6), -1);
    EXPECT_EQ(SmallestCoverableArea(pieces, 6, 7), 7);
    EXPECT_EQ(SmallestCoverableArea(pieces, 8, 100), -1);
    EXPECT_EQ(SmallestCoverableArea(pieces, 5, 4), -1);
    // Unlimited copies of a tromino cover every multiple of 3, up to the largest board.
    const std::vector<packing::PieceSpec> unlimited = {
        Piece("I", {"###"}, 0, packing::UnlimitedCopies)};
    EXPECT_EQ(SmallestCoverableArea(unlimited, 1000, 2000), 1002);
    EXPECT_EQ(SmallestCoverableArea(unlimited, 1024, 2000), -1); // 1026 is past the largest
}

} // namespace
} // namespace fondix::importers
