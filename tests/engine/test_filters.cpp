/*
 * Checks the parameter smoother, the two saturating curves and the two biquad filters against
 * values worked out in closed form. The filter tests set the controls, recompute the coefficients
 * in double precision and compare them with the getters; gainAt then turns the same getters into a
 * frequency response without running audio. Filters and smoother carry state between samples, so a
 * test starts from new objects. For the filters, settings that are not finite are refused, while
 * samples that are not finite stay in the state until clear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "CookbookBandpass3.h"
#include "CookbookHighpass.h"
#include "Smoother.h"
#include "parabsat.h"
#include "softClip.h"

namespace {

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// |H(e^jw)| of a biquad with a0 = 1.
template <class F>
double gainAt(const F& f, double w)
{
    // z1 is a delay of one sample at angular frequency w. At w = 0 it is 1, so the gain is the sum
    // of the b's over 1 + a1 + a2; at w = pi it is -1 and the b1 and a1 terms change sign.
    std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
    return std::abs(((double)f.getB0() + (double)f.getB1() * z1 + (double)f.getB2() * z2) / (1.0 + (double)f.getA1() * z1 + (double)f.getA2() * z2));
}

} // namespace

TEST(Smoother, ConstructedPassesTargetAtOnce)
{
    Smoother s;
    EXPECT_EQ(s.getCoef(), 1.f);
    EXPECT_EQ(s.getTimeMs(), 200.f);
    EXPECT_EQ(s.smooth(0.75f), 0.75f);
}

TEST(Smoother, SetupGivesSixtyDecibelsInTheTime)
{
    Smoother s;
    s.setup(88200.f, 35.f, 0.f);
    // This is 1 - 0.001^(1 / 3087), as 35 ms at 88200 Hz are 3087 samples; after them a thousandth
    // of the step remains.
    EXPECT_NEAR(s.getCoef(), 0.0022352, 1e-7);
    EXPECT_FLOAT_EQ(s.getRadPerHz(), 6.28319f / 88200.f);
    EXPECT_EQ(s.getTimeMs(), 35.f);
    EXPECT_EQ(s.getValue(), 0.f);
    int n = 0;
    while (s.smooth(1.f) < 0.999f)
        n++;
    EXPECT_NEAR(n + 1, 3087, 2);

    s.setup(88200.f, 99.f, 1.f); // start value given
    EXPECT_EQ(s.getValue(), 1.f);
    s.setup(44100.f, 400.f); // the plug-in's smoothers start from 0
    EXPECT_EQ(s.getValue(), 0.f);
    EXPECT_NEAR(s.getCoef(), 1.0 - pow(0.001, 1.0 / (44100 * 0.4)), 1e-9);
}

TEST(Smoother, LowpassUsesCutoffInHertz)
{
    Smoother s;
    s.setup(88200.f, 295.f);
    // k is about 0.0712. The first call moves from 0 by k, the second by k of what is left: 0.0712
    // + 0.0712 x 0.9288 = 0.1374.
    float k = 1000.f * (6.28319f / 88200.f);
    EXPECT_FLOAT_EQ(s.lowpass(1.f, 1000.f), k);
    EXPECT_FLOAT_EQ(s.lowpass(1.f, 1000.f), k + k * (1.f - k));
}

TEST(Smoother, BadSetupAndInputsNeverRunAway)
{
    const float times[] = {0.f, -5.f, kNan, kInf};
    for (float t : times) {
        Smoother s;
        s.setup(88200.f, t);
        // At 0 the smoother would stand still and above 1 it would overshoot, so even a useless
        // time must land in between.
        EXPECT_GT(s.getCoef(), 0.f) << t;
        EXPECT_LE(s.getCoef(), 1.f) << t;
    }
    const float rates[] = {0.f, -1.f, kNan};
    for (float r : rates) {
        Smoother s;
        s.setup(r, 35.f, kNan);
        EXPECT_EQ(s.getRadPerHz(), 0.f);
        EXPECT_EQ(s.getValue(), 0.f);
        EXPECT_TRUE(std::isfinite(s.lowpass(1.f, 1000.f)));
    }
    Smoother s;
    s.setup(88200.f, 35.f);
    // smooth takes a NaN into its state; after reset it starts from 0 again, so one step toward 1
    // equals the coefficient.
    s.smooth(kNan);
    EXPECT_TRUE(std::isnan(s.getValue()));
    s.reset();
    EXPECT_EQ(s.smooth(1.f), s.getCoef());
}

TEST(SoftClip, Values)
{
    struct { float in, out; } cases[] = {
        {0.f, 0.f}, {1.f, 0.7845f}, {1.95f, 1.f}, {5.f, 1.f}, {-2.f, -1.f}, {-1.95f, -1.f}, {kInf, 1.f}, {-kInf, -1.f}};
    for (auto c : cases)
        EXPECT_NEAR(softClip(c.in), c.out, 1e-4) << c.in;
    EXPECT_EQ(clampUnit(-3.f), -1.f);
    EXPECT_EQ(clampUnit(0.25f), 0.25f);
    EXPECT_EQ(clampUnit(kInf), 1.f);
}

TEST(Parabsat, VoiceValues)
{
    parabsat p;
    EXPECT_EQ(p.limit, 0.f);
    // The curve is x - x^2 / 4.8 up to 2.4, where its slope reaches 0 and its value is 2.4 - 1.2 =
    // 1.2, the limit.
    p.set(1.2f, 1.f / 4.8f, 2.4f);
    struct { float in, out; } cases[] = {{1.f, 0.7916667f}, {2.4f, 1.2f}, {3.f, 1.2f}, {-3.f, -1.2f}, {0.f, 0.f}, {-1.f, -0.7916667f}};
    for (auto c : cases)
        EXPECT_FLOAT_EQ(p.process(c.in), c.out) << c.in;
    EXPECT_EQ(p.process(kInf), 1.2f);
}

TEST(CookbookBandpass3, InitAndClamp)
{
    CookbookBandpass3 f;
    double w = 0.01 * M_PI, a = sin(w);
    EXPECT_FLOAT_EQ(f.getB0(), (float)(a / (1 + a)));
    EXPECT_EQ(f.getB1(), 0.f);
    EXPECT_FLOAT_EQ(f.getB2(), (float)(-a / (1 + a)));
    EXPECT_FLOAT_EQ(f.getA1(), (float)(-2 * cos(w) / (1 + a)));
    EXPECT_FLOAT_EQ(f.getA2(), (float)((1 - a) / (1 + a)));
    EXPECT_EQ(f.getSamplerate(), 44100.f);
    f.setC0(1.5f);
    EXPECT_EQ(f.getC0(), 1.f);
    f.setC0(-0.2f);
    EXPECT_EQ(f.getC0(), 0.f);
    f.setSamplerate(88200.f);
    EXPECT_EQ(f.getSamplerate(), 88200.f);
}

TEST(CookbookBandpass3, VoiceSettingPeaksAtZeroDecibels)
{
    CookbookBandpass3 f;
    f.setC0(0.4f);
    f.setC1(0.4f);
    f.setC2(0.4f);
    double w = (0.9 * 0.4f + 0.01) * M_PI; // 0.37 pi
    double a = sin(w) * (0.4f + 0.01) / (0.4f + 0.01);
    EXPECT_FLOAT_EQ(f.getB0(), (float)(a / (1 + a)));
    EXPECT_NEAR(gainAt(f, w), 1.0, 1e-5);
    EXPECT_LT(gainAt(f, 0.05 * M_PI), 0.3);
    EXPECT_LT(gainAt(f, 0.95 * M_PI), 0.3);
    // A unit impulse gives b0 first.
    EXPECT_EQ(f.process(1.f), f.getB0());
}

TEST(CookbookHighpass, InitAndVoiceSetting)
{
    CookbookHighpass f;
    double w = 0.001 * M_PI, a = sin(w) / 0.0023;
    EXPECT_FLOAT_EQ(f.getA2(), (float)((1 - a) / (1 + a)));
    EXPECT_FLOAT_EQ(f.getB0(), (float)((1 + cos(w)) / (2 * (1 + a))));
    f.setC0(7.5f); // stored unchanged
    EXPECT_EQ(f.getC0(), 7.5f);
    f.setC0(0.1f);
    f.setC1(0.5f);
    w = (0.99 * 0.1f + 0.001) * M_PI;
    a = sin(w) / ((0.5 + 0.001) * 2.3);
    EXPECT_FLOAT_EQ(f.getB1(), (float)(-(1 + cos(w)) / (1 + a)));
    EXPECT_EQ(f.getB0(), f.getB2());
    EXPECT_NEAR(gainAt(f, 0.0), 0.0, 1e-6);
    EXPECT_NEAR(gainAt(f, M_PI), 1.0, 1e-5);
    // Quality factor 1.1523 / 2 at the cutoff: gain there is Q.
    EXPECT_NEAR(gainAt(f, w), 1.002 * 2.3 / 4, 2e-3);
}

TEST(Filters, NonFiniteInputAndSettingsRecover)
{
    CookbookBandpass3 bp;
    CookbookHighpass hp;
    bp.setC0(0.4f);
    hp.setC0(0.1f);
    float bp0 = bp.getB0(), hp0 = hp.getB0();
    const float bad[] = {kNan, kInf, -kInf};
    for (float v : bad) {
        bp.setC0(v);
        bp.setC1(v);
        bp.setC2(v);
        hp.setC0(v);
        hp.setC1(v);
    }
    EXPECT_EQ(bp.getB0(), bp0); // refused
    EXPECT_EQ(hp.getB0(), hp0);
    // Out-of-range but finite controls keep the poles inside the unit circle.
    bp.setC1(-3.f);
    bp.setC2(-5.f);
    hp.setC0(-4.f);
    hp.setC1(-2.f);
    // a2 is (1 - a) / (1 + a), which is below 1 in size just when a is positive, so negative
    // controls must not reach the formula as they are.
    EXPECT_LT(std::fabs(bp.getA2()), 1.f);
    EXPECT_LT(std::fabs(hp.getA2()), 1.f);
    bp.process(kNan);
    hp.process(kInf);
    // A zero input does not flush the NaN out of the feedback, hence the clear calls before the
    // loop.
    EXPECT_FALSE(std::isfinite(bp.process(0.f)));
    bp.clear();
    hp.clear();
    for (int i = 0; i < 100; i++) {
        EXPECT_TRUE(std::isfinite(bp.process(1e30f)));
        EXPECT_TRUE(std::isfinite(hp.process(1e30f)));
    }
}
