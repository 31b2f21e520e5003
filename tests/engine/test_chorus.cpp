#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "CDuskChorus.h"
#include "Random.h"
#include "cubicRingRead.h"

namespace {

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct Chorus : ::testing::Test {
    UniformRandom random{12345u};
    std::unique_ptr<CDuskChorus> chorus = std::make_unique<CDuskChorus>(&random);

    void SetUp() override { configure(44100); }
    // The settled outputs of a constant input far below 233 Hz, where the
    // swept lines carry nothing: out = 0.6 (in + 0.28 out) + 0.1 x 0.28
    // times the other channel's out, the cross-feedback line.
    static std::pair<double, double> lowFrequencyOutput(double L, double R)
    {
        const double a = 1.0 - 0.6 * 0.28, b = 0.1 * 0.28;
        const double det = a * a - b * b;
        return {(0.6 * L * a + b * 0.6 * R) / det, (0.6 * R * a + b * 0.6 * L) / det};
    }

    void configure(unsigned rate)
    {
        chorus->updateSampleRate(rate);
        chorus->setDefault();
    }
};

} // namespace

TEST_F(Chorus, SettingsAt44100And48000)
{
    EXPECT_EQ(chorus->getDelayScale(), 2940.f);
    EXPECT_FLOAT_EQ(chorus->getDelay1(), 52.92f);
    EXPECT_FLOAT_EQ(chorus->getDelay2(), 41.16f);
    EXPECT_FLOAT_EQ(chorus->getMinDelay(), 4.0f);
    EXPECT_FLOAT_EQ(chorus->getSweep(0).coef, 0.0012822836f);
    EXPECT_FLOAT_EQ(chorus->getSweep(1).coef, 0.0012822836f);
    EXPECT_NEAR(chorus->getLow(0).coef, 0.0331969f, 1e-7);
    EXPECT_EQ(chorus->getLfo().period, 2025040128.0f);
    EXPECT_FLOAT_EQ(chorus->getLfo().phaseInc, 6.2831855f / 44100.f);

    configure(48000);
    EXPECT_EQ(chorus->getDelayScale(), 3200.f);
    EXPECT_NEAR(chorus->getMinDelay(), 4.3537f, 1e-4);
    // Beyond 2^31: the counter must not overflow before it wraps.
    EXPECT_GT(chorus->getLfo().period, 2147483648.0f);
}

TEST_F(Chorus, KeepsItsTimeAtEveryRate)
{
    // The delays, the sweep's and the split's corners and the LFO's rate,
    // in seconds and Hz, within 5 % of 44.1 kHz at the common rates; the
    // widest sweep (twice delay1 at the largest jitter) fits the lines.
    struct Times {
        double delay1, delay2, minDelay, sweepHz, lowHz, lfoHz;
    };
    auto timesAt = [&](unsigned rate) {
        configure(rate);
        const double r = rate;
        return Times{chorus->getDelay1() / r, chorus->getDelay2() / r, chorus->getMinDelay() / r,
                     chorus->getSweep(0).coef * r, chorus->getLow(0).coef * r, chorus->getLfo().phaseInc * r};
    };
    const Times ref = timesAt(44100);
    for (unsigned rate : {48000u, 88200u, 96000u, 176400u, 192000u}) {
        const Times t = timesAt(rate);
        const double pairs[][2] = {{t.delay1, ref.delay1},   {t.delay2, ref.delay2}, {t.minDelay, ref.minDelay},
                                   {t.sweepHz, ref.sweepHz}, {t.lowHz, ref.lowHz},   {t.lfoHz, ref.lfoHz}};
        for (const auto& p : pairs)
            EXPECT_NEAR(p[0], p[1], 0.05 * p[1]) << rate;
        EXPECT_LT(2.0 * chorus->getDelay1() * 1.5 + chorus->getMinDelay() + 2.0, (double)CDuskChorus::kLineSize) << rate;
    }
}

TEST_F(Chorus, ConstructionEqualsDefaultAt44100)
{
    CDuskChorus fresh(&random);
    EXPECT_EQ(fresh.getDelayScale(), 2940.f);
    EXPECT_FLOAT_EQ(fresh.getDelay1(), 52.92f);
    EXPECT_EQ(fresh.getLfo().rate, 4.0f);
    EXPECT_EQ(fresh.getLfo().counter, 0);
}

TEST_F(Chorus, SilenceStaysAtTheNoiseFloor)
{
    float peak = 0.f;
    for (int i = 0; i < 20000; i++) {
        const float* out = chorus->tick(0.f, 0.f);
        peak = std::fmax(peak, std::fmax(std::fabs(out[0]), std::fabs(out[1])));
    }
    EXPECT_GT(peak, 0.f);
    EXPECT_LT(peak, 1e-9f);

    // Without a random source there is no noise at all.
    CDuskChorus quiet;
    for (int i = 0; i < 1000; i++) {
        const float* out = quiet.tick(0.f, 0.f);
        ASSERT_EQ(out[0], 0.f);
        ASSERT_EQ(out[1], 0.f);
    }
}

// Over a full cycle of the 0.14 Hz wander the LFO stays within [-1, 1] and
// the smoothed delays within their bounds.
TEST_F(Chorus, LfoAndDelaysStayInRange)
{
    float lo = 1.f, hi = -1.f;
    for (int i = 0; i < 320000; i++) {
        chorus->tick(0.f, 0.f);
        const float w = chorus->getLfoValue();
        lo = std::fmin(lo, w);
        hi = std::fmax(hi, w);
        ASSERT_GE(chorus->getSweep(0).value, 0.f);
        ASSERT_LE(chorus->getSweep(0).value, 2.f * 52.92f * 1.5f);
        ASSERT_LE(chorus->getSweep(1).value, 2.f * 41.16f * 1.5f);
    }
    EXPECT_GE(lo, -1.f);
    EXPECT_LE(hi, 1.f);
    EXPECT_LT(lo, -0.5f); // it does swing
    EXPECT_GT(hi, 0.5f);
}

// Far below 233 Hz each output is 0.5 x low-pass + 0.1 x direct, with the
// feedback.
TEST_F(Chorus, LowFrequenciesPassUndelayed)
{
    const float* out = nullptr;
    for (int i = 0; i < 20000; i++)
        out = chorus->tick(0.5f, -0.25f);
    const auto expected = lowFrequencyOutput(0.5, -0.25);
    EXPECT_NEAR(out[0], expected.first, 1e-5);
    EXPECT_NEAR(out[1], expected.second, 1e-5);
}

// A click comes out at once through the direct and low-pass parts, and its
// high part later from the swept line, minDelay + the smoothed sweep behind.
TEST_F(Chorus, HighPartIsDelayed)
{
    CDuskChorus c; // no jitter
    c.updateSampleRate(44100);
    c.setDefault();
    for (int i = 0; i < 30000; i++)
        c.tick(0.f, 0.f);
    const float expectedDelay = c.getSweep(0).value + c.getMinDelay() - 1.f;
    const float* out = c.tick(1.f, 0.f);
    EXPECT_NEAR(out[0], 0.1f * 1.f + 0.5f * 0.0331969f, 1e-5);
    float late = 0.f;
    int at = -1;
    for (int i = 1; i < 400; i++) {
        out = c.tick(0.f, 0.f);
        if (std::fabs(out[0]) > late) {
            late = std::fabs(out[0]);
            at = i;
        }
    }
    EXPECT_GT(late, 0.5f);
    EXPECT_NEAR(at, expectedDelay, 4.0);
}

TEST_F(Chorus, SeededRunsRepeatAndInstancesAreIndependent)
{
    UniformRandom ra(7u), rb(7u);
    CDuskChorus a(&ra), b(&rb);
    for (int i = 0; i < 5000; i++) {
        const float x = std::sin(i * 0.05f);
        const float* oa = a.tick(x, -x);
        if (i % 3 == 0)
            chorus->tick(x, x); // a third instance in between changes nothing
        const float* ob = b.tick(x, -x);
        ASSERT_EQ(oa[0], ob[0]);
        ASSERT_EQ(oa[1], ob[1]);
    }
}

TEST_F(Chorus, NonFiniteInputDoesNotStick)
{
    for (float bad : {kNan, kInf, -kInf, 3e38f}) {
        SCOPED_TRACE(bad);
        for (int i = 0; i < 100; i++)
            chorus->tick(0.2f, 0.1f);
        chorus->tick(bad, bad);
        float oL = 0.f, oR = 0.f;
        for (int i = 0; i < 20000; i++)
            chorus->tick(0.2f, 0.1f, oL, oR);
        const auto expected = lowFrequencyOutput(0.2, 0.1);
        EXPECT_NEAR(oL, expected.first, 1e-4);
        EXPECT_NEAR(oR, expected.second, 1e-4);
    }
}

TEST_F(Chorus, ExtremeRatesAreHeldInRange)
{
    for (unsigned rate : {0u, 1u, 22050u, 192000u, 4000000000u}) {
        SCOPED_TRACE(rate);
        configure(rate);
        EXPECT_TRUE(std::isfinite(chorus->getLfo().phaseInc));
        for (int i = 0; i < 2000; i++) {
            const float* out = chorus->tick(std::sin(i * 0.3f), 0.f);
            ASSERT_TRUE(std::isfinite(out[0]) && std::isfinite(out[1])) << i;
        }
    }
}

// The ring read reproduces a straight line exactly, hits the samples at
// whole positions and wraps negative positions and those past the end.
TEST(CubicRingRead, LineSamplesAndWrap)
{
    float ring[16];
    for (int i = 0; i < 16; i++)
        ring[i] = (float)(i % 16);
    EXPECT_FLOAT_EQ(cubicRingRead(ring, 15, 5.25f), 5.25f);
    EXPECT_FLOAT_EQ(cubicRingRead(ring, 15, 9.f), 9.f);
    EXPECT_FLOAT_EQ(cubicRingRead(ring, 15, -7.f), 9.f);
    EXPECT_FLOAT_EQ(cubicRingRead(ring, 15, 25.f), 9.f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(cubicRingRead(ring, 15, nan), 0.f);
}
