// The half-band decimator and the 43 Hz high-pass chain of the output path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "HighpassChain.h"
#include "LfoSync.h"
#include "downsampler.h"

namespace {

// Gain of the decimator for a sine at f (cycles per double-rate sample),
// from the output's RMS once the filters have settled.
double decimatorGain(double f)
{
    downsampler d;
    double power = 0.0;
    int counted = 0;
    for (int i = 0; i < 8000; i++) {
        const float e = (float)sin(2 * M_PI * f * (2 * i));
        const float o = (float)sin(2 * M_PI * f * (2 * i + 1));
        const float y = d.process(e, o);
        if (i >= 2000) {
            power += (double)y * y;
            counted++;
        }
    }
    return sqrt(2.0 * power / counted); // the amplitude of the output sine
}

// The decimator as the signal path describes it: both paths fed with every
// input, even and odd, through eight sections with two states each.
struct ReferenceDecimator {
    float x1 = 0.f, x2 = 0.f;
    float y2[8] = {}, y1[8] = {};
    float lastB = 0.f;
    const float coef[8] = {0.07711508f, 0.26596853f, 0.48207062f, 0.66510415f,
                           0.79682046f, 0.8841015f,  0.94125146f, 0.9820054f};

    void feed(float x, float out[2])
    {
        for (int path = 0; path < 2; path++) {
            float u = x, v = x2;
            for (int k = 0; k < 4; k++) {
                const int s = 2 * k + path;
                const float y = (u - y2[s]) * coef[s] + v;
                v = y2[s];
                y2[s] = y1[s];
                y1[s] = y;
                u = y;
            }
            out[path] = u;
        }
        x2 = x1;
        x1 = x;
    }
    float process(float e, float o)
    {
        float fe[2], fo[2];
        feed(e + 1e-10f, fe);
        const float out = 0.5f * (fe[0] + lastB);
        feed(o + 1e-10f, fo);
        lastB = fo[1];
        return out;
    }
};

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

} // namespace

// The decimator keeps only the chains its output reads; one host sample at
// a time and both decimators over a block in vector lanes give the bits of
// the full structure, blocks of any length in any mix with single calls.
TEST(Downsampler, SingleCallsAndBlocksGiveTheBitsOfBothFullPaths)
{
    std::vector<float> a(2 * 700), b(2 * 700);
    for (size_t i = 0; i < a.size(); i++) {
        a[i] = (float)(0.7 * sin(0.031 * i) + 0.2 * sin(2.9 * i)) * (i < 900 ? 1.f : 1e-30f);
        b[i] = (float)(0.5 * sin(0.0071 * i * i) - 0.3 * cos(1.3 * i));
    }
    ReferenceDecimator refA, refB;
    downsampler single, blockA, blockB;
    std::vector<float> outA(700), outB(700);
    int32_t at = 0;
    for (int32_t length : {0, 1, 2, 37, 64, 3, 500, 93}) {
        // Every other stretch goes through single calls of the block pair.
        if (length == 3) {
            for (int32_t i = at; i < at + length; i++) {
                outA[i] = blockA.process(a[2 * i], a[2 * i + 1]);
                outB[i] = blockB.process(b[2 * i], b[2 * i + 1]);
            }
        } else {
            downsampler::processBlock(blockA, blockB, &a[2 * at], &b[2 * at], &outA[at], &outB[at], length);
        }
        for (int32_t i = at; i < at + length; i++) {
            const float ra = refA.process(a[2 * i], a[2 * i + 1]);
            ASSERT_TRUE(sameBits(single.process(a[2 * i], a[2 * i + 1]), ra)) << i;
            ASSERT_TRUE(sameBits(outA[i], ra)) << i;
            ASSERT_TRUE(sameBits(outB[i], refB.process(b[2 * i], b[2 * i + 1]))) << i;
        }
        at += length;
    }
    EXPECT_EQ(at, 700);
}

TEST(Downsampler, PassesTheBandAndRejectsTheImages)
{
    // Below a fifth of the doubled rate the signal passes at unity gain;
    // above three tenths (what would fold back) it is strongly attenuated.
    for (double f : {0.01, 0.05, 0.1, 0.2})
        EXPECT_NEAR(decimatorGain(f), 1.0, 0.02) << f;
    for (double f : {0.32, 0.4, 0.45})
        EXPECT_LT(decimatorGain(f), 0.01) << f;
}

TEST(Downsampler, SilenceStaysFiniteAndTiny)
{
    downsampler d;
    float y = 0.f;
    for (int i = 0; i < 100000; i++)
        y = d.process(0.f, 0.f);
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_LT(fabsf(y), 1e-8f);
}

TEST(HighpassChain, CoefficientAndFirstBlock)
{
    HighpassChain hp;
    hp.setRate(44100.0);
    EXPECT_EQ(hp.process(1.f), 0.f); // coefficient 0 until the block end
    hp.updateCoefficient();
    EXPECT_DOUBLE_EQ(hp.coef, exp(43.0 / 44100.0 * -(double)6.2831855f));
    hp.setRate(8000.0);
    EXPECT_EQ(hp.rate, 16000.0);
    // A constant input dies away: DC is blocked.
    hp.setRate(48000.0);
    hp.updateCoefficient();
    float y = 1.f;
    for (int i = 0; i < 48000; i++)
        y = hp.process(1.f);
    EXPECT_LT(fabsf(y), 1e-3f);
}

TEST(LfoSync, Divisors)
{
    const int expected[] = {0, 2, 3, 4, 6, 8, 0};
    for (int index = 0; index <= 6; index++)
        EXPECT_EQ(lfoSyncDivisor(index), expected[index]) << index;
    EXPECT_EQ(lfoSyncDivisor(-1), 0);
}
