#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VoicePatch.h"
#include "HornSaturation.h"
#include "NoiseWave.h"
#include "VoiceTuning.h"

namespace {

// Renders n ticks; returns the largest magnitude seen, or NaN when a
// non-finite output came out.
struct RunResult {
    float peak = 0.f;
    bool finite = true;
    long finishedAt = -1; // tick index at which flags bit 0 appeared
};

RunResult run(VoiceRig& r, long n)
{
    RunResult res;
    for (long i = 0; i < n; i++) {
        float s = 0.f, h = 0.f;
        uint32_t f = r.tick(s, h);
        if (!std::isfinite(s) || !std::isfinite(h))
            res.finite = false;
        res.peak = std::fmax(res.peak, std::fmax(std::fabs(s), std::fabs(h)));
        if ((f & CVoice::kFinished) && res.finishedAt < 0)
            res.finishedAt = i;
    }
    return res;
}

} // namespace

TEST(CVoice, ConstructedAndInitialisedVoiceIsFree)
{
    CVoice v;
    EXPECT_EQ(v.flags, CVoice::kFinished);
    VoiceRig r;
    EXPECT_EQ(r.voice->flags, CVoice::kFinished);
}

TEST(CVoice, PitchAndTuningTables)
{
    VoiceRig r;
    r[81] = 0.f; // no octave down
    const double rate = 88200.0;
    struct { int note; int horn, string; } cases[] = {
        {69, -6, -4}, {68, 0, 0}, {106, 0, 0}, {104, 0, -9}, {101, 28, -9}, {84, 15, 1}};
    for (auto c : cases) {
        r.voice->on_note_on(c.note, 100, true);
        double f = 440.0 * pow(2.0, (c.note - 69) / 12.0);
        EXPECT_NEAR(r.voice->getHornPeriod(), rate / (f * pow(2.0, c.horn / 1200.0)), 1e-9) << c.note;
        EXPECT_NEAR(r.voice->getStringPeriod(), rate / (f * pow(2.0, c.string / 1200.0)), 1e-9) << c.note;
        EXPECT_EQ(r.voice->note, c.note);
        EXPECT_EQ(r.voice->flags, 0u);
    }
    // Tuning values: 1.0 lowers by 50 cents, 0 raises by 50.
    r[96] = 1.f;
    r[133] = 0.f;
    r.voice->on_note_on(69, 100, true);
    EXPECT_NEAR(r.voice->getStringPeriod(), rate / (440.0 * pow(2.0, -54 / 1200.0)), 1e-9);
    EXPECT_NEAR(r.voice->getHornPeriod(), rate / (440.0 * pow(2.0, 44 / 1200.0)), 1e-9);
    // Octave down; fixed horn note.
    r[81] = 1.f;
    r.p.hornFixedNote = 72.f;
    r.voice->on_note_on(81, 100, true);
    EXPECT_NEAR(r.voice->getStringPeriod(), rate / 440.0 * pow(2.0, 7 / 1200.0), 1e-9); // -7 cents at note 81
    EXPECT_NEAR(r.voice->getHornPeriod(), rate / (440.0 * pow(2.0, 3 / 12.0)), 1e-9);
}

TEST(CVoice, PerNoteCoefficients)
{
    VoiceRig r;
    r[81] = 0.f;
    r[26] = 0.5f;
    r.voice->on_note_on(69, 127, true);
    const double ratec = 88200.0, fc = 440.0, period = ratec / fc;
    // String Ktk 0.5: every note rings 10 s to -60 dB.
    EXPECT_FLOAT_EQ(r.voice->getStringLoss(), (float)pow(0.001, period / (10.0 * ratec)));
    EXPECT_NEAR(pow(r.voice->getStringLoss(), 10.0 * ratec / period), 0.001, 1e-5);
    // String low-pass at 2^4 times the note frequency less 90 Hz.
    double b = 2.0 - cos(2.0 * M_PI * (16.0 * fc - 90.0) / ratec);
    EXPECT_FLOAT_EQ(r.voice->getStringLpCoef(), (float)(sqrt(b * b - 1.0) - b));
    // Horn low-pass: Horn LP 0.7, Lips Velo 1, full velocity: x = 7 + 1.
    double cutoff = std::min(20000.0, fc * pow(2.0, 8.0) + (90.0 * 69 + 1620.0) / 127.0);
    double w = cutoff / ratec;
    double c = 17.076923 * pow(w, 5) - 41.47669 * pow(w, 4) + 40.74493 * pow(w, 3) - 21.503861 * w * w
        + 6.3398526 * w - 1.0000809;
    EXPECT_FLOAT_EQ(r.voice->getHornLpCoef(), (float)c);
    EXPECT_FLOAT_EQ(r.voice->getHalfFreq(), 220.f);
    // Noise Ktk 0.4: n = -0.2, kt = -2 * 2.8 / 127 + 0.4.
    float kt = -2 * 2.8f / 127.f + 0.4f;
    EXPECT_FLOAT_EQ(r.voice->getNoiseKeyFactor(), (-0.2f + 1.f) - (1.f - kt) * -0.2f);
    EXPECT_FLOAT_EQ(r.voice->getRampLevel(), 1.6e-8f * 220.f * 220.f - 0.0002623f * 220.f + 1.0571f);
    // The horn low-pass coefficient stays stable at extreme rates.
    for (float rate : {8000.f, 400000.f}) {
        VoiceRig x(rate);
        x[38] = 0.f;
        x.voice->on_note_on(127, 127, true);
        EXPECT_GE(x.voice->getHornLpCoef(), -0.9999999f);
        EXPECT_LE(x.voice->getHornLpCoef(), 0.f);
        x.voice->on_note_on(0, 1, true);
        EXPECT_GE(x.voice->getHornLpCoef(), -0.9999999f);
    }
}

TEST(CVoice, NoteLifeCycleEndsOnTime)
{
    VoiceRig r;
    r[50] = 0.1f; // release 2000 * 0.01 = 20 ms: 1764 ticks from 1.0
    r.voice->on_note_on(60, 100, true);
    EXPECT_TRUE(r.voice->get_state());
    RunResult a = run(r, 20000); // attack 0, decay 80 ms into sustain 0.9
    EXPECT_TRUE(a.finite);
    EXPECT_GT(a.peak, 0.01f);
    EXPECT_EQ(a.finishedAt, -1);
    EXPECT_EQ(r.voice->getAmpEnv().getState(), AdsrEnvelope::kSustain);
    r.voice->on_note_off();
    EXPECT_FALSE(r.voice->get_state());
    // From 0.9 the release lasts trunc(0.9 * 1764 + 0.5) ticks.
    int64_t n = (int64_t)(0.9f / (1.f / 1764.f) + 0.5f);
    RunResult b = run(r, 3000);
    EXPECT_EQ(b.finishedAt, n - 1);
    EXPECT_EQ(r.legatoActive, 0);
}

TEST(CVoice, FollowerEndsASilentVoice)
{
    VoiceRig r;
    r[43] = 0.f;   // no horn
    r[48] = 0.01f; // decay 0.8 ms
    r[49] = 0.f;   // into a sustain of 0: the output is exactly 0
    r.voice->on_note_on(60, 100, true);
    long decayTicks = (long)(8000.f * 0.0001f * 88200.f / 1000.f + 0.5f);
    float f = 0.9f;
    long n = 0;
    while (!(f < 1e-5f)) {
        f = (f - 0.f) * 0.99934f + 0.f;
        n++;
    }
    RunResult res = run(r, 30000);
    // The follower runs from the tick that enters sustain on; the tick after
    // it falls below 1e-5 is the kill tick, which finishes the voice.
    EXPECT_EQ(res.finishedAt, decayTicks - 1 + n);
    EXPECT_NEAR(n / 88200.0, 0.196, 0.001);
    EXPECT_TRUE(r.voice->isKilled());
    EXPECT_EQ(r.voice->flags, CVoice::kFinished | CVoice::kFastRelease);
}

TEST(CVoice, VoiceEndedByTheFollowerRestarts)
{
    // Sustain 0.9, but the string output is cancelled by LFO2 (square at
    // phase 0, held there) through "lfo2 string gain" 1: silent at a high
    // envelope level.
    VoiceRig r;
    r[43] = 0.f;
    r[69] = 1.f;
    r.p.lfoTable2 = g_sqr_lfo;
    r.p.lfo2Increment = 0.f;
    r.voice->on_note_on(60, 100, true);
    RunResult res = run(r, 30000);
    ASSERT_GT(res.finishedAt, 0);
    EXPECT_EQ(res.peak, 0.f);
    EXPECT_GT(r.voice->getAmpEnv().getValue(), 0.01f);
    r.voice->on_note_on(60, 100, true);
    EXPECT_GT(r.voice->getPluck().remaining, 0);
    EXPECT_EQ(r.voice->getAmpEnv().getState(), AdsrEnvelope::kDecay); // restarted at 1
    EXPECT_FALSE(r.voice->isKilled());
    EXPECT_EQ(r.voice->flags, 0u);
}

TEST(CVoice, ContinuePathKeepsTheNoteGoing)
{
    VoiceRig r;
    r.voice->on_note_on(60, 100, true);
    run(r, 500);
    // Envelope still high: a retriggered note continues (no new pluck, no
    // cleared lines).
    int64_t pluckLeft = r.voice->getPluck().remaining;
    r.voice->on_note_on(62, 100, true);
    EXPECT_EQ(r.voice->getPluck().remaining, pluckLeft);
    EXPECT_EQ(r.voice->note, 62);
    // In release the amplitude envelope climbs back.
    r.voice->on_note_off();
    run(r, 10);
    r.voice->on_note_on(64, 100, false);
    EXPECT_EQ(r.voice->getAmpEnv().getState(), AdsrEnvelope::kAttack);
}

TEST(CVoice, FastRelease)
{
    VoiceRig r;
    r.voice->on_note_on(60, 100, true);
    run(r, 100);
    r.voice->on_fast_release(44100.f);
    EXPECT_EQ(r.voice->flags & CVoice::kFastRelease, CVoice::kFastRelease);
    RunResult res = run(r, 1000);
    EXPECT_EQ(res.finishedAt, 440); // 441 ticks, the last one finishes
    // A rate that would give no tick still ends at once.
    r.voice->on_note_on(60, 100, true);
    run(r, 100);
    r.voice->on_fast_release(0.f);
    EXPECT_EQ(run(r, 3).finishedAt, 0);
    r.voice->on_note_on(60, 100, true);
    r.voice->on_fast_release(NAN);
    EXPECT_EQ(run(r, 3).finishedAt, 0);
    r.voice->on_note_on(60, 100, true);
    r.voice->on_fast_release(1e30f);
    EXPECT_EQ(run(r, 100).finishedAt, -1);
}

TEST(CVoice, ControlTickEveryTwentyOneTicks)
{
    VoiceRig r;
    r.voice->on_note_on(60, 100, true);
    float s = 0.f, h = 0.f;
    r.tick(s, h); // control tick 0
    double d0 = r.voice->getHornLine().delay;
    EXPECT_NEAR(d0, r.voice->getHornPeriod(), 1e-9);
    r.p.hornPeriodRatio = 0.5f;
    for (int i = 1; i < 21; i++) {
        r.tick(s, h);
        EXPECT_EQ(r.voice->getHornLine().delay, d0) << i;
    }
    r.tick(s, h); // tick 21 is the next control tick
    EXPECT_NEAR(r.voice->getHornLine().delay, 0.5 * r.voice->getHornPeriod(), 1e-6);
}

TEST(CVoice, LegatoHornDelayGlides)
{
    VoiceRig r;
    r[88] = 1.f;
    r.voice->on_note_on(60, 100, true);
    run(r, 20000);
    const float settled = r.voice->getHornLine().glide.getValue();
    EXPECT_NEAR(settled, r.voice->getHornPeriod(), 0.02); // a float glide stalls within an ulp / coef
    r.voice->on_note_on(72, 100, false);
    run(r, 441); // 5 ms of the 35 ms glide
    float mid = r.voice->getHornLine().glide.getValue();
    EXPECT_LT(mid, settled);
    EXPECT_GT(mid, r.voice->getHornPeriod() * 1.05);
    run(r, 3087 - 441);
    EXPECT_NEAR(r.voice->getHornLine().glide.getValue(), r.voice->getHornPeriod(), 0.001 * settled);
    EXPECT_EQ(r.legatoActive, 1);
}

TEST(CVoice, HornOffLeavesTheHornLineAlone)
{
    VoiceRig r;
    r[43] = 0.f;
    r[46] = 0.f;
    r.voice->on_note_on(60, 100, true);
    RunResult res = run(r, 5000);
    EXPECT_GT(res.peak, 0.f);
    for (float v : r.voice->getHornLine().buffer)
        ASSERT_EQ(v, 0.f);
    EXPECT_EQ(r.voice->getHornLine().writeIndex, 0);
    // With the horn on the ring fills; the editor's clear zeroes it.
    r[43] = 0.4f;
    run(r, 5000);
    r.voice->clearHornRing();
    for (float v : r.voice->getHornLine().buffer)
        ASSERT_EQ(v, 0.f);
}

TEST(CVoice, LfoModes)
{
    // Mode 2 (LFO1 one-shot): stops at 255 with the square table, else at
    // 128 (half a cycle), then outputs 0.
    for (const float* table : {g_sqr_lfo, g_tri_lfo}) {
        VoiceRig r;
        r.p.lfoMode = 2;
        r.p.lfoTable1 = table;
        r.p.lfo1Increment = 0.05f;
        r.voice->on_note_on(60, 100, true);
        run(r, 20000); // 2 * 0.05 per tick: 2000 steps of phase offered
        float stop = table == g_sqr_lfo ? 255.f : 128.f;
        EXPECT_GE(r.voice->getLfo1Phase(), stop);
        EXPECT_LT(r.voice->getLfo1Phase(), stop + 0.2f);
    }
    // Out-of-range modes and increments: phases stay bounded, output finite.
    struct { int mode; float inc1, inc2; } bad[] = {
        {7, 0.01f, 0.01f}, {-3, -1e6f, 0.01f}, {5, INFINITY, -INFINITY}, {1, NAN, 300.f}, {3, -0.3f, -0.3f}};
    for (auto b : bad) {
        VoiceRig r;
        r.p.lfoMode = b.mode;
        r.p.lfo1Increment = b.inc1;
        r.p.lfo2Increment = b.inc2;
        r[71] = 1.f;
        r.voice->on_note_on(60, 100, true);
        RunResult res = run(r, 20000);
        EXPECT_TRUE(res.finite) << b.mode;
        EXPECT_GT(r.voice->getLfo1Phase(), -256.f);
        EXPECT_LT(r.voice->getLfo1Phase(), 512.f);
        EXPECT_GT(r.voice->getLfo2Phase(), -256.f);
        EXPECT_LT(r.voice->getLfo2Phase(), 512.f);
        EXPECT_TRUE(std::isfinite(r.voice->getLfo2Value()));
    }
}

TEST(CVoice, HornSaturationModes)
{
    parabsat sat;
    sat.set(1.2f, 1.f / 4.8f, 2.4f);
    const double k = pow(0.001, 1.0 / (46.0 * 220.0));
    struct { float mode, h, out; } cases[] = {
        {0.29f, 0.5f, 0.5f - 0.125f / 3.f}, {0.29f, 1.5f, 2.f / 3.f}, {0.29f, -1.f, -2.f / 3.f},
        {0.3f, 1.f, 0.7916667f}, {0.59f, 3.f, 1.2f}, {0.3f, -3.f, -1.2f},
    };
    for (auto c : cases) {
        float state = 0.f;
        EXPECT_FLOAT_EQ(hornSaturate(c.mode, c.h, sat, state, k), c.out) << c.mode << " " << c.h;
        EXPECT_EQ(state, 0.f); // only the smoothed mode keeps a state
    }
    // 0.6 and above: y = (h + state) k / 2, soft knee above 0.3.
    float state = 0.f;
    float y = (float)(1.0 * k / 2.0);
    EXPECT_FLOAT_EQ(hornSaturate(0.6f, 1.f, sat, state, k), 0.9f * y - 0.1f * y * y * y);
    EXPECT_EQ(state, y);
    float y2 = (float)((double)(0.1f + y) * k / 2.0);
    EXPECT_FLOAT_EQ(hornSaturate(0.7f, 0.1f, sat, state, k), 0.8f * y2);
    state = 1e-39f;
    EXPECT_EQ(hornSaturate(0.6f, 0.f, sat, state, k), 0.f); // flushed state
    EXPECT_EQ(state, 0.f);
}

TEST(CVoice, NoiseWaveTypes)
{
    struct { float w; int type; } cases[] = {
        {-1.f, 0}, {0.f, 0}, {0.5f, 0}, {0.92f, 0}, {0.93f, 1}, {0.936f, 1}, {0.95f, 2},
        {0.96f, 3}, {0.98f, 4}, {0.99f, 5}, {1.f, 5}, {1.01f, 0}};
    for (auto c : cases)
        EXPECT_EQ(noiseWaveTypeOf(c.w), c.type) << c.w;
    EXPECT_EQ(kNoiseWaveTypes[3].table, g_ramp_up_lfo);
    EXPECT_EQ(kNoiseWaveTypes[3].noise, 0.f);
    // Every type plays bounded.
    for (float w : {0.5f, 0.92f, 0.93f, 0.95f, 0.96f, 0.98f, 1.f, 1.5f}) {
        VoiceRig r;
        r[95] = w;
        r.derive();
        r.voice->on_note_on(60, 100, true);
        RunResult res = run(r, 5000);
        EXPECT_TRUE(res.finite);
        EXPECT_GT(res.peak, 0.f) << w;
    }
}

TEST(CVoice, HornSoundsFromNoiseAndLipFeedback)
{
    // Noise into the horn with the soft-clipped lip feedback (Lips PE 0.3)
    // makes the horn sound; its output stays bounded.
    VoiceRig r;
    r[16] = 0.5f;
    r[20] = 0.3f;
    r[21] = 0.5f;
    r[37] = 0.3f;
    r.voice->on_note_on(60, 100, true);
    double energy = 0.0;
    for (int i = 0; i < 44100; i++) {
        float s = 0.f, h = 0.f;
        r.tick(s, h);
        ASSERT_TRUE(std::isfinite(h));
        ASSERT_LT(std::fabs(h), 4.f);
        energy += (double)h * h;
    }
    EXPECT_GT(energy / 44100, 0.01);
    // Without noise and lip drive the horn's silent start is a fixed point.
    VoiceRig q;
    q.voice->on_note_on(60, 100, true);
    for (int i = 0; i < 10000; i++) {
        float s = 0.f, h = 0.f;
        q.tick(s, h);
        ASSERT_EQ(h, 0.f);
    }
}

TEST(CVoice, LegatoContinueAndKillTicks)
{
    VoiceRig r;
    r[88] = 1.f;
    r[78] = 0.3f; // lip attack 180 ms
    r.voice->on_note_on(60, 100, true);
    run(r, 20000);
    EXPECT_EQ(r.legatoActive, 1);
    // A new note while another is held continues: the lip envelope starts
    // again from the amplitude envelope's level.
    float level = r.voice->getAmpEnv().getValue();
    int64_t pluckLeft = r.voice->getPluck().remaining;
    r.voice->on_note_on(64, 100, false);
    EXPECT_EQ(r.voice->getLipEnv().getValue(), level);
    EXPECT_EQ(r.voice->getLipEnv().getState(), AdsrEnvelope::kAttack);
    EXPECT_EQ(r.voice->getAmpEnv().getState(), AdsrEnvelope::kSustain);
    EXPECT_EQ(r.voice->getPluck().remaining, pluckLeft);

    // Once the follower has marked the voice, every tick is a kill tick:
    // no output, and the plug-in's legato flag keeps its last value.
    VoiceRig q;
    q[88] = 1.f;
    q[43] = 0.f;
    q[69] = 1.f; // output cancelled by the square LFO2 held at phase 0
    q.p.lfoTable2 = g_sqr_lfo;
    q.p.lfo2Increment = 0.f;
    q.voice->on_note_on(60, 100, true);
    RunResult res = run(q, 30000);
    ASSERT_GT(res.finishedAt, 0);
    EXPECT_EQ(q.legatoActive, 1);
    for (int i = 0; i < 100; i++) {
        float s = 0.f, h = 0.f;
        EXPECT_EQ(q.tick(s, h), CVoice::kFinished | CVoice::kFastRelease);
        EXPECT_EQ(s, 0.f);
        EXPECT_EQ(h, 0.f);
    }
    EXPECT_EQ(q.legatoActive, 1);
}
