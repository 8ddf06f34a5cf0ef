#include "bounded_array.h"

#include <gtest/gtest.h>

using fondix::platform::CBoundedArray;

TEST(BoundedArray, GrowsAndShrinksInItsOwnStorageAndRefusesToPassItsCapacity) {
    CBoundedArray<int> values(4);
    EXPECT_EQ(values.GetCapacity(), 4);
    EXPECT_EQ(values.GetSize(), 0);
    ASSERT_TRUE(values.SetSize(3));
    const int* storage = &values[0];
    values[2] = 7;
    EXPECT_EQ(values[0], 0) << "new entries are value-initialised";

    EXPECT_FALSE(values.SetSize(5));
    EXPECT_FALSE(values.SetSize(-1));
    EXPECT_EQ(values.GetSize(), 3) << "a refused size leaves the array as it is";

    ASSERT_TRUE(values.SetSize(4));
    EXPECT_EQ(values[2], 7) << "entries keep their values when the array grows";
    EXPECT_EQ(&values[0], storage) << "the storage taken at the start is kept";

    ASSERT_TRUE(values.SetSize(2));
    ASSERT_TRUE(values.SetSize(3));
    EXPECT_EQ(values[2], 0) << "an entry dropped by shrinking comes back new";
}

TEST(BoundedArray, AnIndexOutsideTheArrayNeitherThrowsNorReachesItsEntries) {
    CBoundedArray<int> values(4);
    ASSERT_TRUE(values.SetSize(2));
    values[0] = 1;
    values[1] = 2;
    for (int outside : {-1, 2, 3, 4, 1000}) {
        values[outside] = 99;
        EXPECT_EQ(values[outside], 0) << outside << ": reads as a new entry";
        const CBoundedArray<int>& constant = values;
        EXPECT_EQ(constant[outside], 0) << outside;
        EXPECT_FALSE(values.Contains(outside)) << outside;
    }
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
}
