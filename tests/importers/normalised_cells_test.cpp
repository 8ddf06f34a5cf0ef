#include "normalised_cells.h"

#include "import_test_support.h"

#include <gtest/gtest.h>

namespace fondix::importers {
namespace {

TEST(NormalisedCells, StartAtRowAndColumnZeroInRowOrder) {
    EXPECT_EQ(Normalised({{5, 3}, {4, 4}, {4, 3}}), testing::Cells({"##", "#."}));
    EXPECT_EQ(Normalised({{-2, 9}, {-3, 10}}), testing::Cells({".#", "#."}));
    EXPECT_TRUE(Normalised({}).empty());
}

} // namespace
} // namespace fondix::importers
