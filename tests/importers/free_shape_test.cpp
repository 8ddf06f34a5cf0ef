#include "free_shape.h"

#include "import_test_support.h"

#include <gtest/gtest.h>

namespace fondix::importers {
namespace {

using testing::Cells;

TEST(FreeShape, AllEightOrientationsOfAPieceShareOneRepresentative) {
    // The F pentomino has no symmetry: these are its four turns and the four of its mirror image.
    const std::vector<std::vector<packing::GridCell>> orientations = {
        Cells({".##", "##.", ".#."}), Cells({".#.", "###", "..#"}), Cells({".#.", ".##", "##."}),
        Cells({"#..", "###", ".#."}), Cells({"##.", ".##", ".#."}), Cells({".#.", "###", "#.."}),
        Cells({".#.", "##.", ".##"}), Cells({"..#", "###", ".#."}),
    };
    const std::vector<packing::GridCell> representative = FreeRepresentative(orientations[0]);
    for (const std::vector<packing::GridCell>& cells : orientations) {
        EXPECT_EQ(FreeRepresentative(cells), representative);
    }
    // Moved elsewhere and listed in another order, it is still the same piece.
    std::vector<packing::GridCell> moved;
    for (auto cell = orientations[3].rbegin(); cell != orientations[3].rend(); ++cell) {
        moved.push_back({cell->row - 7, cell->col + 20});
    }
    EXPECT_EQ(FreeRepresentative(moved), representative);
    EXPECT_NE(FreeRepresentative(Cells({"##", "##", "#."})), representative); // P
}

TEST(FreeShape, NormalisedStartsAtRowAndColumnZeroInRowOrder) {
    EXPECT_EQ(Normalised({{5, 3}, {4, 4}, {4, 3}}), Cells({"##", "#."}));
    EXPECT_TRUE(Normalised({}).empty());
}

} // namespace
} // namespace fondix::importers
