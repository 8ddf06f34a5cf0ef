#include "dlx_cells.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

namespace fondix::importers {
namespace {

// Cells drawn as a picture ('#' a cell), row r at x = top + r, column c at y = left + c.
DlxCellSet Drawn(std::initializer_list<std::string_view> rows, int top = 0, int left = 0) {
    DlxCellSet cells;
    int x = top;
    for (const std::string_view row : rows) {
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            if (row[c] == '#') {
                cells.rows[x] |= std::uint64_t{1} << (left + c);
            }
        }
        ++x;
    }
    return cells;
}

TEST(DlxCells, AllEightOrientationsOfAPieceShareOneRepresentative) {
    // The F pentomino has no symmetry: these are its four turns and the four of its mirror image.
    const DlxCellSet orientations[] = {
        Drawn({".##", "##.", ".#."}), Drawn({".#.", "###", "..#"}), Drawn({".#.", ".##", "##."}),
        Drawn({"#..", "###", ".#."}), Drawn({"##.", ".##", ".#."}), Drawn({".#.", "###", "#.."}),
        Drawn({".#.", "##.", ".##"}), Drawn({"..#", "###", ".#."}),
    };
    const DlxCellSet representative = FreeRepresentative(orientations[0]);
    for (const DlxCellSet& cells : orientations) {
        EXPECT_EQ(FreeRepresentative(cells).rows, representative.rows);
    }
    // Anywhere on the grid, up to its far edge, it is the same piece.
    EXPECT_EQ(FreeRepresentative(Drawn({"..#", "###", ".#."}, 59, 40)).rows, representative.rows);
    EXPECT_EQ(FreeRepresentative(Drawn({".##", "##.", ".#."}, 7, 59)).rows, representative.rows);
    EXPECT_NE(FreeRepresentative(Drawn({"##", "##", "#."})).rows, representative.rows); // P
    EXPECT_EQ(representative.Count(), 5);
}

TEST(DlxCells, LongPiecesTurnAcrossTheWholeGrid) {
    // A straight 62-omino along x and along y, and an empty set, which has no orientation.
    DlxCellSet down;
    for (int x = 0; x < DlxCoordinates; ++x) {
        down.rows[x] = 1;
    }
    DlxCellSet across;
    across.rows[5] = (std::uint64_t{1} << DlxCoordinates) - 1;
    EXPECT_EQ(FreeRepresentative(down).rows, FreeRepresentative(across).rows);
    EXPECT_TRUE(FreeRepresentative(DlxCellSet{}).Empty());
}

} // namespace
} // namespace fondix::importers
