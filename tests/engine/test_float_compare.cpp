// The comparisons on a float's bits give the plain comparisons' answers
// over the values the voice meets and the awkward ones around them: both
// zeros, subnormals, the constants themselves and their neighbours,
// infinities and (where the function says so) NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "FloatCompare.h"

namespace {

std::vector<float> probeValues(const std::vector<float>& constants)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> v = {0.f, -0.f, 1e-45f, -1e-45f, 1.1754944e-38f, -1.1754944e-38f, 1e-7f, 0.3f, 0.6f,
                            1.f, -1.f, 2.f, 1e30f, -1e30f, inf, -inf};
    for (float c : constants) {
        v.push_back(c);
        v.push_back(-c);
        v.push_back(std::nextafter(c, inf));
        v.push_back(std::nextafter(c, -inf));
    }
    return v;
}

} // namespace

TEST(FloatCompare, BitTestsAgreeWithThePlainComparisons)
{
    const std::vector<float> positive = {0.001f, 0.01f, 0.3f, 0.5f, 0.92f, 0.99999f, 1.f, 1.00001f, 52.f, 256.f};
    const std::vector<float> values = probeValues(positive);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float c : positive) {
        for (float v : values) {
            EXPECT_EQ(isAbove(v, c), v > c) << v << " > " << c;
            EXPECT_EQ(isAtLeast(v, c), v >= c) << v << " >= " << c;
            EXPECT_EQ(magnitudeAtMost(v, c), std::fabs(v) <= c) << "|" << v << "| <= " << c;
        }
        EXPECT_FALSE(magnitudeAtMost(nan, c));
        EXPECT_FALSE(magnitudeAtMost(-nan, c));
    }
    // Against 0 only "above" is defined.
    for (float v : values)
        EXPECT_EQ(isAbove(v, 0.f), v > 0.f) << v << " > 0";
    for (float v : values) {
        EXPECT_EQ(isNonZero(v), v != 0.f) << v;
        EXPECT_EQ(isFiniteBits(v), std::isfinite(v)) << v;
    }
    EXPECT_TRUE(isNonZero(nan));
    EXPECT_FALSE(isFiniteBits(nan));
    EXPECT_FALSE(isFiniteBits(-nan));
}
