// Truncation of evaluator results to int32, and the growable array.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GrowArray.h"
#include "TruncToInt32.h"

namespace {

TEST(TruncToInt32, SaturatesAndMapsNaNToZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The pairs sit on both sides of each limit: 2147483647.9 still truncates into range, while
    // 2147483648.0 is the first value too large. A plain cast of NaN or an out-of-range double is
    // undefined in C++, so these results have to come from explicit checks.
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {7.9, 7},
        {-7.9, -7},
        {-0.5, 0},
        {2147483647.0, INT32_MAX},
        {2147483647.9, INT32_MAX},
        {2147483648.0, INT32_MAX},
        {1e300, INT32_MAX},
        {inf, INT32_MAX},
        {-2147483648.0, INT32_MIN},
        {-2147483648.9, INT32_MIN},
        {-2147483647.9, -2147483647},
        {-1e300, INT32_MIN},
        {-inf, INT32_MIN},
        {std::nan(""), 0},
        {-std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(truncToInt32(c.in), c.out) << c.in;
    // Checked while compiling, so a function that stops being constexpr breaks the build, not just
    // this test.
    static_assert(truncToInt32(3.7) == 3, "usable in constant expressions");
}

TEST(GrowArray, GrowsByMultiplierAndAddend)
{
    struct Pair {
        int32_t a;
        int32_t b;
    };
    GrowArray<Pair> list;
    EXPECT_EQ(list.capacity(), 32);
    // Indexes 0 to 31 fill the starting storage; the append of {32, -32} has to enlarge it and
    // still report success.
    for (int32_t i = 0; i < 33; ++i)
        ASSERT_TRUE(list.append({i, -i}));
    EXPECT_EQ(list.capacity(), 48);  // 32 * 1 + 16
    EXPECT_EQ(list.count(), 33);
    EXPECT_EQ(list[32].b, -32);

    list.clear();  // keeps the storage
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.capacity(), 48);

    // One growth is enough here: 0 and 1 fill the array, and 2 triggers it.
    GrowArray<int> doubling(2, 2, 1);
    for (int i = 0; i < 4; ++i)
        doubling.append(i);
    EXPECT_EQ(doubling.capacity(), 5);  // 2 * 2 + 1
    EXPECT_EQ(doubling[3], 3);
}

}  // namespace
