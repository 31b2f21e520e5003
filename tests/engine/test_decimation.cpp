// The half-band decimator and the 43 Hz high-pass chain of the output path.
#include <gtest/gtest.h>

#include <cmath>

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

} // namespace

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
