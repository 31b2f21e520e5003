#include <gtest/gtest.h>

#include <cmath>

#include "AdsrEnvelope.h"
#include "PluckEnvelope.h"

TEST(AdsrEnvelope, CountsAndStates)
{
    AdsrEnvelope e;
    e.configure(10.f, 20.f, 0.5f, 30.f, 88200.f, 0.f);
    EXPECT_EQ(e.getState(), AdsrEnvelope::kAttack);
    EXPECT_EQ(e.segment(0).count, 882);
    EXPECT_EQ(e.segment(1).count, 1764);
    EXPECT_EQ(e.segment(3).count, 2646);
    EXPECT_EQ(e.segment(2).count, 2147483647);
    EXPECT_EQ(e.step(), 0.f); // the value before the step
    for (int i = 1; i < 882; i++)
        e.step();
    EXPECT_EQ(e.getState(), AdsrEnvelope::kDecay);
    EXPECT_EQ(e.getValue(), 1.f); // the segment's start replaces the value
    for (int i = 0; i < 1764; i++)
        e.step();
    EXPECT_EQ(e.getState(), AdsrEnvelope::kSustain);
    EXPECT_EQ(e.getValue(), 0.5f);

    // A release from 0.5 lasts half the release time.
    e.release();
    EXPECT_EQ(e.getCount(), 1323);
    for (int i = 0; i < 1323; i++)
        e.step();
    EXPECT_EQ(e.getState(), AdsrEnvelope::kIdle);
    EXPECT_EQ(e.getValue(), 0.f);
}

TEST(AdsrEnvelope, ZeroTimes)
{
    AdsrEnvelope e;
    e.configure(0.f, 0.f, 0.3f, 0.f, 88200.f, 0.f);
    // Zero attack starts at 1 in decay; zero decay holds 1 whatever S says.
    EXPECT_EQ(e.getState(), AdsrEnvelope::kDecay);
    for (int i = 0; i < 10000; i++)
        EXPECT_EQ(e.step(), 1.f);
    EXPECT_EQ(e.getState(), AdsrEnvelope::kDecay);
    EXPECT_EQ(e.segment(2).start, 1.f);
    // A zero release ends in one tick, without NaN.
    e.release();
    e.step();
    EXPECT_EQ(e.getState(), AdsrEnvelope::kIdle);
    EXPECT_EQ(e.getValue(), 0.f);
    // Idle released again takes one tick back to idle.
    e.release();
    EXPECT_EQ(e.getState(), AdsrEnvelope::kRelease);
    e.step();
    EXPECT_EQ(e.getState(), AdsrEnvelope::kIdle);
    // Non-finite or zero rates give zero counts, never NaN.
    e.configure(10.f, 10.f, 0.5f, 10.f, NAN, 0.f);
    EXPECT_EQ(e.getValue(), 1.f);
    e.fastRelease(0);
    e.step();
    EXPECT_EQ(e.getState(), AdsrEnvelope::kIdle);
    EXPECT_FALSE(std::isnan(e.getValue()));
}

TEST(AdsrEnvelope, Retrigger)
{
    const float tenTicks = 10.f / 88.2f; // an attack of 10 ticks at 88200
    AdsrEnvelope r;
    r.configure(tenTicks, 10.f, 0.9f, 10.f, 88200.f, 0.f);
    ASSERT_EQ(r.segment(0).count, 10);
    for (int i = 0; i < 3000; i++)
        r.step();
    r.release(); // from the sustain 0.9
    r.step();
    float v = r.getValue();
    r.retrigger();
    // c = 23 (the attack count raised to 23): the climb keeps that slope.
    EXPECT_EQ(r.getState(), AdsrEnvelope::kAttack);
    int64_t n = (int64_t)((1.f - v) / (1.f / 23.f));
    EXPECT_EQ(r.getCount(), n);
    EXPECT_FLOAT_EQ(r.getIncrement(), (1.f - v) / n);
    for (int64_t i = 0; i < n; i++)
        r.step();
    EXPECT_EQ(r.getState(), AdsrEnvelope::kDecay);

    // From 0.99: n = trunc(0.01 / (1 / 23)) = 0, so it holds 1.0 in attack.
    AdsrEnvelope k;
    k.configure(tenTicks, 0.f, 1.f, 1000.f, 88200.f, 0.f);
    for (int i = 0; i < 20; i++)
        k.step();
    k.fastRelease(100);
    k.step();
    EXPECT_FLOAT_EQ(k.getValue(), 0.99f);
    k.retrigger();
    EXPECT_EQ(k.getState(), AdsrEnvelope::kAttack);
    EXPECT_EQ(k.getValue(), 1.f);
    for (int i = 0; i < 1000; i++)
        EXPECT_EQ(k.step(), 1.f);
    EXPECT_EQ(k.getState(), AdsrEnvelope::kAttack);
}

TEST(PluckEnvelope, ShapeAddsUpToThePeriod)
{
    struct { float symm, width; } cases[] = {{0.f, 0.f}, {0.5f, 0.2f}, {1.f, 0.f}, {0.3f, 1.f}, {0.9f, 0.5f}};
    for (auto c : cases) {
        PluckEnvelope e;
        e.build(400.7, 1.0, c.symm, c.width, 0.01f, 0.8f); // fl = 1.0
        EXPECT_NEAR((double)e.remaining, 400.0, 2.0) << c.symm << " " << c.width;
        float peak = 0.f;
        int64_t n = e.remaining;
        for (int64_t i = 0; i < n; i++)
            peak = std::fmax(peak, e.step());
        EXPECT_LE(peak, 0.8f + 1e-5f);
        EXPECT_GT(peak, 0.7f);
        EXPECT_EQ(e.remaining, 0);
        for (int i = 0; i < 1000; i++)
            EXPECT_EQ(e.step(), 0.f); // the end record holds 0
    }
    // Symm 0.5, width 0.2: sym 250, wid 100, hw 50; no delay, rise 200,
    // hold 100, fall 700 per mille.
    PluckEnvelope e;
    e.build(1000.0, 1.0, 0.5f, 0.2f, 0.01f, 1.f);
    EXPECT_EQ(e.segments[0].count, 200);
    EXPECT_EQ(e.segments[1].count, 100);
    EXPECT_EQ(e.segments[2].count, 700);
    EXPECT_EQ(e.segments[3].count, PluckEnvelope::kEnd);
    EXPECT_FLOAT_EQ(e.segments[0].increment, 1.f / 200.f);
    EXPECT_FLOAT_EQ(e.segments[2].increment, -1.f / 700.f);
    EXPECT_EQ(e.segments[2].start, 1.f);
    // Pluck Floor steepens the flanks: fl = 1.01 - 0.51 = 0.5.
    e.build(1000.0, 1.0, 0.5f, 0.2f, 0.51f, 1.f);
    EXPECT_EQ(e.segments[0].count, 100); // delay (200 - 100)
    EXPECT_EQ(e.segments[1].count, 100); // rise trunc(200 * 0.5)
    EXPECT_EQ(e.segments[3].count, 350); // fall trunc(0.5 * 700)
    // Absurd settings stay defined.
    PluckEnvelope bad;
    bad.build(1e12, 1.0, 1e20f, -1e20f, 1e20f, 1.f);
    bad.build(NAN, NAN, NAN, NAN, NAN, 1.f);
    EXPECT_GE(bad.remaining, 0);
}
