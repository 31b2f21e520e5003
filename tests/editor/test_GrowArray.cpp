// The growable array.
#include <gtest/gtest.h>

#include "GrowArray.h"

namespace {

TEST(GrowArray, GrowsByMultiplierAndAddend)
{
    struct Pair {
        int32_t a;
        int32_t b;
    };
    GrowArray<Pair> list;
    EXPECT_EQ(list.capacity(), 32);
    // The 33rd append is the first that does not fit in 32 places, so it forces the growth, and
    // list[32] lies beyond the old capacity.
    for (int32_t i = 0; i < 33; ++i)
        ASSERT_TRUE(list.append({i, -i}));
    EXPECT_EQ(list.capacity(), 48);  // 32 * 1 + 16
    EXPECT_EQ(list.count(), 33);
    EXPECT_EQ(list[32].b, -32);

    list.clear();  // keeps the storage
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.capacity(), 48);

    // Starts with 2 places; the third append grows them to 5, which also takes the fourth.
    GrowArray<int> doubling(2, 2, 1);
    for (int i = 0; i < 4; ++i)
        doubling.append(i);
    EXPECT_EQ(doubling.capacity(), 5);  // 2 * 2 + 1
    EXPECT_EQ(doubling[3], 3);
}

}  // namespace
