#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "EQGain3.h"
#include "OutputSaturation.h"

namespace {

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The engine's dB value of a 0..1 setting: (v x -2 + 1) x -12.
float db(float v)
{
    return (v * -2.f + 1.f) * -12.f;
}

struct OutputEq : ::testing::Test {
    EQGain3 eq;

    // Updates with the settings (0..1 as the engine has them) until the
    // smoothing has settled.
    void settle(float bal, float lo, float loFreq, float main, float hi, float hiFreq)
    {
        for (int i = 0; i < 400; i++)
            eq.update(db(bal), db(lo), 50.f + 2900.f * loFreq * loFreq, db(main), db(hi),
                      100.f + 6900.f * hiFreq * hiFreq);
    }

    float runConstant(float x, int n)
    {
        float y = 0.f;
        for (int i = 0; i < n; i++)
            y = eq.process(x);
        return y;
    }

    // Gain of the section at Nyquist (an alternating input), settled.
    float nyquistGain()
    {
        float y = 0.f;
        for (int i = 0; i < 20000; i++)
            y = eq.process((i & 1) ? -1.f : 1.f);
        return std::fabs(y);
    }
};

} // namespace

TEST_F(OutputEq, SilentUntilTheFirstUpdateThenFadesIn)
{
    EXPECT_EQ(eq.process(1.f), 0.f);
    eq.update(0.f, 0.f, 50.f, 0.f, 0.f, 100.f);
    EXPECT_FLOAT_EQ(eq.getMainGain(), 0.1f);
    for (int i = 1; i < 22; i++)
        eq.update(0.f, 0.f, 50.f, 0.f, 0.f, 100.f);
    EXPECT_GT(eq.getMainGain(), 0.9f);
    for (int i = 22; i < 44; i++)
        eq.update(0.f, 0.f, 50.f, 0.f, 0.f, 100.f);
    EXPECT_GT(eq.getMainGain(), 0.99f);
}

TEST_F(OutputEq, FlatSettingsHalveTheInput)
{
    settle(0.5f, 0.5f, 0.3f, 0.5f, 0.5f, 0.7f);
    for (float x : {1.f, -0.3f, 0.77f, 0.f}) {
        EXPECT_NEAR(eq.process(x), 0.5f * x, 1e-6f);
        EXPECT_EQ(eq.getLastOutput(), eq.process(x));
    }
}

// Both stages of a shelf apply the full gain: 12 dB on the low shelf gives
// 0.5 x (1 + 2.9810717)^2 = 7.92 at 0 Hz; at Nyquist each high-shelf stage
// adds boost times its high-pass gain 2 / (2 - c), the high-pass being
// taken before its state moves: (1 - z^-1) / (1 - (1 - c) z^-1).
TEST_F(OutputEq, ShelfGainsAtZeroAndNyquist)
{
    settle(0.5f, 1.f, 0.f, 0.5f, 0.5f, 0.f);
    EXPECT_NEAR(eq.getLowShelf().boost, 2.9810717f, 1e-5f);
    EXPECT_NEAR(runConstant(1.f, 20000), 0.5 * std::pow(1.0 + 2.9810717, 2), 1e-3);

    EQGain3 fresh;
    eq = fresh;
    settle(0.5f, 0.5f, 0.f, 0.5f, 0.f, 0.f);
    const double boost = std::pow(10.0, -12.0 / 20.0) - 1.0;
    const double c = 100.0 / 44100.0 * 2.0 * M_PI;
    const double stage = 1.0 + boost * 2.0 / (2.0 - c);
    EXPECT_NEAR(nyquistGain(), 0.5 * stage * stage, 1e-4);
}

// The balance lowers the low shelf and raises the high shelf by as much.
TEST_F(OutputEq, BalanceTiltsBothShelves)
{
    settle(0.75f, 0.5f, 0.f, 0.5f, 0.5f, 0.f); // balance +6 dB
    EXPECT_NEAR(eq.getLowShelf().boost, std::pow(10.0, -0.3) - 1.0, 1e-5);
    EXPECT_NEAR(eq.getHighShelf().boost, std::pow(10.0, 0.3) - 1.0, 1e-5);
    EXPECT_NEAR(runConstant(1.f, 20000), 0.5 * std::pow(10.0, -0.6), 1e-4);
}

TEST_F(OutputEq, CornersAreFor44100AtAnyHostRate)
{
    eq.update(0.f, 0.f, 50.f, 0.f, 0.f, 7000.f);
    EXPECT_NEAR(eq.getLowShelf().coef, 0.0071238f, 1e-7f);
    EXPECT_NEAR(eq.getHighShelf().coef, 7000.f / 44100.f * 6.2831855f, 1e-7f);
    EXPECT_EQ(eq.getLowShelf().sampleRate, 44100.f);
}

TEST_F(OutputEq, BadSettingsAndInputsDoNotStick)
{
    settle(0.5f, 0.5f, 0.f, 0.5f, 0.5f, 0.f);
    const float gain = eq.getMainGain();
    for (float bad : {kNan, kInf})
        eq.update(0.f, bad, 50.f, 0.f, 0.f, 100.f);
    EXPECT_EQ(eq.getMainGain(), gain);
    EXPECT_NEAR(runConstant(1.f, 10), 0.5f, 1e-5f);

    // Corners far out of range are held at a stable coefficient.
    eq.update(0.f, 0.f, 1e9f, 0.f, 0.f, -1e9f);
    EXPECT_LE(eq.getLowShelf().coef, EQGain3::kMaxCoef);
    EXPECT_GE(eq.getHighShelf().coef, 0.f);
    // Huge gains are held too: the output stays finite.
    for (int i = 0; i < 100; i++)
        eq.update(-1e30f, 1e30f, 3000.f, 1e30f, 1e30f, 7000.f);
    for (int i = 0; i < 1000; i++)
        ASSERT_TRUE(std::isfinite(eq.process(std::sin(i * 0.1f)))) << i;

    // A non-finite input is cleared away.
    EQGain3 other;
    eq = other;
    settle(0.5f, 1.f, 0.5f, 0.5f, 1.f, 0.5f);
    for (float bad : {kNan, kInf, -kInf}) {
        EXPECT_EQ(eq.process(bad), 0.f);
        EXPECT_NEAR(runConstant(0.1f, 20000), 0.1f * 7.9245f, 1e-3f);
    }
}

TEST(OutputSaturation, DriveRangeAndBound)
{
    EXPECT_FLOAT_EQ(saturationDrive(0.f), 1.05f);
    EXPECT_FLOAT_EQ(saturationDrive(1.f), 3.15f);
    for (float v : {0.f, 0.5f, 1.f})
        for (float x = -4.f; x <= 4.f; x += 0.01f) {
            const float y = saturate(x, saturationDrive(v));
            ASSERT_GE(y, -1.f);
            ASSERT_LE(y, 1.f);
        }
    EXPECT_NEAR(saturate(0.5f, 2.f), 0.7845f, 1e-4f);
}
