#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "BlockSines.h"
#include "CDuskChorus.h"

namespace {

// The approximations sit far inside the slack the callers allow, over the
// ranges the chain's LFOs reach (the chorus's main phase goes up to about
// 1.15e6 radians before its counter wraps), both signs, block sizes that
// leave a tail.
TEST(BlockSines, WithinASmallPartOfTheSlackOfTheLibrarySine)
{
    struct Range {
        double from, to;
        int32_t count;
    };
    const Range ranges[] = {{-0.001, 0.001, 101},   {-12.6, 12.6, 100001}, {1e3, 1.1e3, 50001},
                            {1.1e6, 1.1e6 + 7, 33}, {-1.5e6, -1.5e6 + 7, 33}};
    for (const Range& r : ranges) {
        std::vector<double> x(r.count), s(r.count);
        for (int32_t i = 0; i < r.count; i++)
            x[i] = r.from + (r.to - r.from) * i / (r.count - 1);
        BlockSines::approximate(x.data(), s.data(), r.count);
        double worst = 0.0;
        for (int32_t i = 0; i < r.count; i++)
            worst = std::fmax(worst, std::fabs(s[i] - std::sin(x[i])));
        EXPECT_LT(worst, BlockSines::kSlack / 1024) << r.from;
    }
}

TEST(BlockSines, WhatItCannotReduceIsNotANumberAndNeverRoundsAlike)
{
    const double x[] = {1.6e6, -1.6e6, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN(), 1.0};
    double s[5];
    BlockSines::approximate(x, s, 5);
    for (int i = 0; i < 4; i++) {
        float f;
        EXPECT_TRUE(std::isnan(s[i])) << x[i];
        EXPECT_FALSE(BlockSines::roundsAlike(s[i], f));
    }
    EXPECT_NEAR(s[4], std::sin(1.0), 1e-15);
}

TEST(BlockSines, RoundsAlikeOnlyFarFromAHalfwayPoint)
{
    const double halfway = 1.0 + std::ldexp(1.0, -24); // between 1 and the next float
    float f;
    EXPECT_FALSE(BlockSines::roundsAlike(halfway, f));
    EXPECT_FALSE(BlockSines::roundsAlike(halfway + BlockSines::kSlack / 2, f));
    ASSERT_TRUE(BlockSines::roundsAlike(halfway - 4 * BlockSines::kSlack, f));
    EXPECT_EQ(f, 1.f);
    ASSERT_TRUE(BlockSines::roundsAlike(0.25, f));
    EXPECT_EQ(f, 0.25f);
}

// The chorus LFO's plain scalar form, every sine from the library.
struct ScalarLfo {
    const CDuskChorus::ChorusLfo& settings;
    int64_t counter = 0;

    float next()
    {
        constexpr float kTwoPi = 6.2831855f;
        const float c = (float)counter;
        const float phi = settings.rate * c * settings.phaseInc;
        const float a = (float)std::sin((double)(settings.phaseInc * c * 0.14f));
        const float b = (float)std::sin((double)(settings.rate * 0.05f * phi));
        counter++;
        if ((float)counter > settings.period)
            counter = (int64_t)((float)counter - settings.period);
        const float h = (a * 0.5f + 0.5f) * kTwoPi;
        return (float)(0.5 * (std::sin((double)(phi * 0.33333f - h)) + std::sin((double)phi)) * (0.2f * b + 0.8f));
    }
};

// Over one whole period of the counter (at the lowest rate, where it is
// shortest: the phases reach the same size at every rate) the LFO worked
// out a block ahead gives the scalar form's floats, bit for bit: blocks
// spread over the period and those around the wrap are compared whole.
TEST(BlockSines, TheChorusLfoAheadIsTheScalarFormBitForBit)
{
    auto chorus = std::make_unique<CDuskChorus>();
    chorus->updateSampleRate(CDuskChorus::kMinRate);
    chorus->setDefault();
    ScalarLfo scalar{chorus->getLfo()};
    const int64_t period = (int64_t)chorus->getLfo().period;
    constexpr int32_t kBlock = 61; // not a multiple of the vector width
    const int64_t blocks = period / kBlock + 3;
    float ahead[kBlock];
    int64_t compared = 0, mismatched = 0;
    for (int64_t b = 0; b < blocks; b++) {
        const int64_t start = chorus->getLfo().counter;
        chorus->lfoAhead(ahead, kBlock);
        const bool nearWrap = start > period - 3 * kBlock || b > blocks - 4;
        if (b % 397 == 0 || nearWrap) {
            scalar.counter = start;
            for (int32_t i = 0; i < kBlock; i++, compared++) {
                const float expected = scalar.next();
                mismatched += std::memcmp(&ahead[i], &expected, sizeof(float)) != 0;
            }
        }
    }
    EXPECT_GT(compared, 100000);
    EXPECT_EQ(mismatched, 0);
}

} // namespace
