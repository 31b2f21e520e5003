/*
 * Runs the limiter with the plug-in's settings and checks it through its getters and its output.
 * process overwrites the pair it is given with samples from look-ahead minus one calls earlier,
 * while an envelope per channel follows the input that has not been delayed. Once an envelope
 * passes the threshold, that channel is scaled by threshold / envelope. State carries over between
 * calls of run, so a test can first fill the delay with silence and then apply a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "limiter.h"

namespace {

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The limiter as the plug-in configures it.
struct LimiterTest : ::testing::Test {
    std::unique_ptr<Limiter> lim = std::make_unique<Limiter>();

    void SetUp() override { configure(44100.f); }
    void configure(float rate)
    {
        // Release and delay both depend on the rate, so a change of rate has to repeat both calls;
        // the threshold does not.
        lim->setRelease(1000.f, rate);
        lim->setDelay(4.f, rate);
        lim->setThres(0.35f, 0.001f, 4.0f);
        lim->flush();
    }

    // Outputs of the left channel for n samples of a constant input pair.
    std::vector<float> run(int n, float a, float b)
    {
        std::vector<float> out;
        for (int i = 0; i < n; i++) {
            float l = a, r = b;
            lim->process(l, r);
            out.push_back(l);
        }
        return out;
    }
};

} // namespace

TEST_F(LimiterTest, ConstructionAndConfiguration)
{
    Limiter fresh;
    EXPECT_EQ(fresh.getLookahead(), 88);
    EXPECT_EQ(fresh.getThreshold(), 0.5f);
    EXPECT_EQ(fresh.getRelease(), 0.0);
    EXPECT_FLOAT_EQ(fresh.getEnvCoef(), 0.00014247595f);

    // The setting is squared before it is scaled: 0.001 + 0.35^2 x (4 - 0.001) = 0.4908775.
    EXPECT_FLOAT_EQ(lim->getThreshold(), 0.4908775f);
    EXPECT_NEAR(lim->getRelease(), 0.99997962, 1e-8);
    EXPECT_EQ(lim->getRelease(), (double)(float)lim->getRelease()); // single-precision value
    EXPECT_EQ(lim->getLookahead(), 176);

    configure(96000.f);
    EXPECT_EQ(lim->getLookahead(), 384);
    EXPECT_FLOAT_EQ(lim->getEnvCoef(), 6.28319f / 96000.f);
}

// A step from silence to 1.0: 175 samples of look-ahead delay, then 1.0
// until the envelope passes the threshold at the 474th sample, then the
// fall toward the threshold.
TEST_F(LimiterTest, StepResponse)
{
    run(500, 0.f, 0.f);
    const std::vector<float> out = run(3000, 1.f, 1.f);
    for (int i = 0; i < 175; i++)
        ASSERT_EQ(out[i], 0.f) << i;
    for (int i = 175; i < 473; i++)
        ASSERT_EQ(out[i], 1.f) << i;
    // The envelope closes about 0.00142 of its distance to the input per sample, ten times
    // getEnvCoef. After 474 samples of 1.0 it is just above 0.4909, so the gain first drops below
    // 1 here; after 1000 it is 0.760, and 0.4909 / 0.760 = 0.646.
    EXPECT_LT(out[473], 1.f);
    EXPECT_GT(out[473], 0.999f);
    EXPECT_NEAR(out[999], 0.646f, 1e-3f);
    EXPECT_NEAR(out[2999], 0.498f, 1e-3f);
    for (int i = 474; i < 3000; i++)
        ASSERT_LT(out[i], out[i - 1]) << i;
}

TEST_F(LimiterTest, QuietSignalPassesDelayedAndChannelsAreIndependent)
{
    std::vector<float> inL, outL, outR;
    for (int i = 0; i < 3000; i++) {
        float l = 0.3f * std::sin(i * 0.01f);
        float r = (i & 1) ? 2.f : -2.f; // loud right channel
        inL.push_back(l);
        lim->process(l, r);
        outL.push_back(l);
        outR.push_back(r);
    }
    // The comparison is exact: below the threshold the gain is 1, and the loud right channel must
    // not lower the left.
    for (int i = 175; i < 3000; i++)
        ASSERT_EQ(outL[i], inL[i - 175]) << i;
    EXPECT_GT(lim->getEnvR(), 1.9f);
    EXPECT_NEAR(std::fabs(outR.back()), 2.f * 0.4908775f / lim->getEnvR(), 1e-6f);
}

TEST_F(LimiterTest, LookaheadIsHeldWithinTheRing)
{
    // Samples are ms x rate / 1000, cut to a whole number and held to 1..4095: 176.4 becomes 176,
    // and 44100 becomes 4095.
    struct Case {
        float ms, rate;
        int32_t samples;
    } cases[] = {
        {4.f, 44100.f, 176}, {4.f, 22050.f, 88}, {4.f, 192000.f, 768},
        {0.f, 44100.f, 1},   {-3.f, 44100.f, 1}, {1000.f, 44100.f, 4095},
        {kNan, 44100.f, 1},  {4.f, kInf, 4095},
    };
    for (const Case& c : cases) {
        lim->setDelay(c.ms, c.rate);
        EXPECT_EQ(lim->getLookahead(), c.samples) << c.ms << " ms at " << c.rate;
    }
    // Look-ahead 1: no delay at all.
    lim->setDelay(0.f, 44100.f);
    float l = 0.25f, r = -0.125f;
    lim->process(l, r);
    EXPECT_EQ(l, 0.25f);
    EXPECT_EQ(r, -0.125f);
}

TEST_F(LimiterTest, BadSettingsAreRefused)
{
    const double release = lim->getRelease();
    const float coef = lim->getEnvCoef(), threshold = lim->getThreshold();
    lim->setRelease(1000.f, 0.f);
    lim->setRelease(1000.f, kNan);
    lim->setRelease(0.f, 44100.f); // 1 / -0
    lim->setThres(kNan, 0.001f, 4.f);
    // The formula gives -1 + 0.25 x 0.5 = -0.875 here.
    lim->setThres(0.5f, -1.f, -0.5f); // not positive
    EXPECT_EQ(lim->getRelease(), release);
    EXPECT_EQ(lim->getEnvCoef(), coef);
    EXPECT_EQ(lim->getThreshold(), threshold);
    // A very low rate keeps the envelope follower stable.
    lim->setRelease(1000.f, 10.f);
    // The follower steps by ten times this value, so it must stay at or below 0.1; 6.28319 / 10
    // unheld would overshoot on every sample.
    EXPECT_LE(lim->getEnvCoef() * 10.f, 1.f);
}

TEST_F(LimiterTest, NonFiniteInputsNeverReachTheState)
{
    for (float bad : {kNan, kInf, -kInf}) {
        float l = bad, r = bad;
        lim->process(l, r);
        EXPECT_TRUE(std::isfinite(lim->getEnvL()) && std::isfinite(lim->getEnvR()));
    }
    const std::vector<float> out = run(4000, 0.2f, 0.2f);
    for (float y : out)
        ASSERT_TRUE(std::isfinite(y));
    EXPECT_EQ(out.back(), 0.2f);
    // Huge finite inputs are limited, not overflowed.
    const std::vector<float> loud = run(3000, 3e38f, -3e38f);
    EXPECT_TRUE(std::isfinite(loud.back()));
    EXPECT_LT(std::fabs(loud.back()), 1.f);
}
