// The saturating float-to-int conversion.
#include <gtest/gtest.h>

#include "truncSat.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
}

TEST(TruncToInt, EdgesAndBadInput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Fractions are cut toward zero, values out of range go to the nearest limit and NaN gives 0.
    // 2147483520 is the largest float below 2^31; the next one is 2^31 itself, which no longer
    // fits and gives kMax. -2^31 does fit and is kMin exactly.
    struct Case {
        float in;
        int32_t out;
    } cases[] = {
        {0.0f, 0}, {-0.0f, 0}, {0.99f, 0}, {-0.99f, 0}, {2.5f, 2}, {-2.5f, -2}, {12.999f, 12},
        {2147483520.0f, 2147483520}, {2147483648.0f, kMax}, {1e10f, kMax}, {FLT_MAX, kMax}, {inf, kMax},
        {-2147483648.0f, kMin}, {-1e10f, kMin}, {-FLT_MAX, kMin}, {-inf, kMin}, {nan, 0}, {-nan, 0},
        {FLT_TRUE_MIN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(truncToInt(c.in), c.out) << c.in;

    // A double holds every int32 exactly, so fractions right at the limits can be tested:
    // -2147483647.9 must stay one above kMin.
    struct DCase {
        double in;
        int32_t out;
    } dcases[] = {
        {2147483647.9, kMax}, {2147483648.0, kMax}, {-2147483648.9, kMin}, {-2147483647.9, -2147483647},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {-1e300, kMin}, {0.5, 0},
        // Values an evaluated skin or preset expression can give.
        {-0.0, 0}, {7.9, 7}, {-7.9, -7}, {-0.5, 0}, {2147483647.0, kMax}, {-2147483648.0, kMin}, {1e300, kMax},
        {std::numeric_limits<double>::infinity(), kMax}, {-std::numeric_limits<double>::infinity(), kMin},
        {-std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const DCase& c : dcases)
        EXPECT_EQ(truncToInt(c.in), c.out) << c.in;
    // Breaks the build if the float or the double form stops being constexpr.
    static_assert(truncToInt(-7.9f) == -7, "usable in constant expressions");
    static_assert(truncToInt(3.7) == 3, "usable in constant expressions");
}

// Inside the int32 range the result is that of a plain cast: walk floats
// across the whole range by their bit patterns.
TEST(TruncToInt, InRangeEqualsACast)
{
    // Bit patterns of non-negative floats rise with their value. The bound itself is left out
    // because casting 2^31 is undefined. The odd step varies the low mantissa bits and gives about
    // 323,000 samples, each tried with both signs.
    for (uint32_t bits = 0; bits < 0x4F000000u; bits += 0x1001u) { // up to 2^31
        float x;
        memcpy(&x, &bits, sizeof(x));
        ASSERT_EQ(truncToInt(x), static_cast<int32_t>(x)) << x;
        ASSERT_EQ(truncToInt(-x), static_cast<int32_t>(-x)) << -x;
    }
}
