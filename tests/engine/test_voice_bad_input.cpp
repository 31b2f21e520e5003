#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "VoicePatch.h"

namespace {

// Plays note on, a stretch of sustain, note off and a stretch of release;
// false when any output was not finite or beyond the bound.
bool playsBounded(VoiceRig& r, int note, int velocity, long ticks, float bound, float* peakOut = nullptr)
{
    float peak = 0.f;
    bool ok = true;
    r.voice->on_note_on(note, velocity, true);
    for (long i = 0; i < 2 * ticks; i++) {
        if (i == ticks)
            r.voice->on_note_off();
        float s = 0.f, h = 0.f;
        r.tick(s, h);
        if (!std::isfinite(s) || !std::isfinite(h) || std::fabs(s) > bound || std::fabs(h) > bound)
            ok = false;
        peak = std::fmax(peak, std::fmax(std::fabs(s), std::fabs(h)));
    }
    if (peakOut)
        *peakOut = peak;
    return ok;
}

} // namespace

// Extreme notes, velocities and rates with the default patch and with
// every feature switched on.
TEST(CVoiceBadInput, NotesVelocitiesAndRates)
{
    const float rates[] = {8000.f, 11025.f, 22050.f, 44100.f, 96000.f, 192000.f, 384000.f};
    const int notes[] = {0, 127};
    const int velocities[] = {1, 127};
    for (float rate : rates) {
        for (int allOn = 0; allOn < 2; allOn++) {
            for (int note : notes) {
                for (int vel : velocities) {
                    VoiceRig r(rate);
                    if (allOn) {
                        for (int id : {10, 16, 19, 20, 21, 30, 31, 32, 36, 37, 41, 46, 89, 90, 92, 93})
                            r[id] = 1.f;
                        r[95] = 0.96f;
                        r.p.subOscOn = 1;
                        r.derive();
                    }
                    EXPECT_TRUE(playsBounded(r, note, vel, 4000, 100.f))
                        << rate << " note " << note << " vel " << vel << " all " << allOn;
                }
            }
        }
    }
}

// Every parameter alone at 0, 1 and out-of-range values, tuning values at
// 0 and 1 for every note of the table.
TEST(CVoiceBadInput, EveryParameterAtItsEdges)
{
    const float values[] = {0.f, 1.f, -1.f, 2.f, 25.f, -25.f};
    for (int id = 0; id < 96; id++) {
        for (float v : values) {
            VoiceRig r;
            r[id] = v;
            r.derive();
            EXPECT_TRUE(playsBounded(r, 60, 100, 1500, 1e4f)) << "id " << id << " = " << v;
        }
    }
    for (int k = 0; k < 37; k++) {
        for (float v : {0.f, 1.f}) {
            VoiceRig r;
            r[96 + k] = v;
            r[133 + k] = v;
            EXPECT_TRUE(playsBounded(r, 69 + k, 100, 500, 100.f)) << "note " << 69 + k;
        }
    }
}

// Out-of-range derived values, as a broken preset could leave them.
TEST(CVoiceBadInput, DerivedValues)
{
    struct Case {
        const char* name;
        void (*apply)(Params&);
    } cases[] = {
        {"am ratios huge", [](Params& p) { p.am1Ratio = p.am2Ratio = 1e9f; p.cells[20] = 1.f; }},
        {"am ratios negative", [](Params& p) { p.am1Ratio = p.am2Ratio = -50.f; p.cells[90] = 1.f; }},
        {"pitch ratios huge", [](Params& p) { p.hornPitchRatio = 1e6f; p.hornPeriodRatio = 1e6f; p.stringPeriodRatio = 1e6f; }},
        {"pitch ratios tiny", [](Params& p) { p.hornPitchRatio = 1e-6f; p.hornPeriodRatio = 1e-6f; p.stringPeriodRatio = 1e-6f; }},
        {"bend", [](Params& p) { p.bendPeriodRatio = 4.f; p.bendPitchRatio = 0.25f; }},
        {"wave type 3 fast", [](Params& p) { p.waveToNoise = 0.96f; p.masterPitchRatio = 1e7f; }},
        {"wave type 0", [](Params& p) { p.waveToNoise = 0.5f; }},
        {"wave beyond 1", [](Params& p) { p.waveToNoise = 3.f; }},
        {"wave negative", [](Params& p) { p.waveToNoise = -3.f; }},
        {"fixed horn note", [](Params& p) { p.hornFixedNote = 96.f; }},
        {"lfo increments", [](Params& p) { p.lfo1Increment = 1e30f; p.lfo2Increment = -1e30f; p.lfoMode = 99; }},
    };
    for (const Case& c : cases) {
        VoiceRig r;
        c.apply(r.p);
        EXPECT_TRUE(playsBounded(r, 60, 100, 3000, 1e4f)) << c.name;
    }
}

// Once the note has ended the lines run down to exact zeros (no subnormal
// tails): the horn line of a note without feedback, after release.
TEST(CVoiceBadInput, TailsEndInExactZeros)
{
    VoiceRig r;
    r[43] = 0.f;
    r[46] = 0.f;
    r[93] = 1.f;
    r[92] = 0.3f;
    r[26] = 0.5f;
    r[48] = 0.f; // held in decay: the follower never ends the note
    r.voice->on_note_on(96, 100, true);
    float s = 0.f, h = 0.f;
    for (long i = 0; i < 200000; i++)
        r.tick(s, h);
    for (float v : r.voice->getStringLine().buffer)
        ASSERT_TRUE(v == 0.f || std::fabs(v) >= 1.17549435e-38f);
}

// A block in which a value the voice reads is infinite or not a number
// (values from outside are bounded before they are stored, so only a fault
// gets one this far) leaves states that the feedback loops keep for good;
// the voice's next note starts from a clean state and sounds.
TEST(CVoiceBadInput, ANoteAfterANonFiniteStateSoundsAgain)
{
    const struct {
        const char* name;
        int id;
    } cases[] = {{"stiffness", ParamIds::kStringStiffness}, {"string lp", ParamIds::kStringLp}};
    auto run = [](VoiceRig& r, int ticks) {
        for (int i = 0; i < ticks; i++) {
            float s = 0.f, h = 0.f;
            r.tick(s, h);
        }
    };
    for (const auto& c : cases) {
        for (float bad : {INFINITY, NAN}) {
            for (bool legato : {false, true}) {
                // Every state in use: the horn, the stiffness all-pass, the
                // coupled string, the DC trackers, the LFOs.
                VoiceRig r;
                for (auto [id, v] : {std::pair<int, float>{16, 0.3f}, {92, 0.3f}, {32, 1.f}, {93, 1.f}, {65, 0.3f},
                                     {71, 0.3f}, {90, 1.f}, {20, 0.8f}, {88, legato ? 1.f : 0.f}})
                    r[id] = v;
                r.derive();
                r.voice->on_note_on(60, 100, true);
                run(r, 4000);
                const float normal = r[c.id];
                r[c.id] = bad;
                run(r, 512); // one block of 256 host frames
                r[c.id] = normal;
                r.voice->on_fast_release(44100.f);
                run(r, 2000);
                float peak = 0.f;
                EXPECT_TRUE(playsBounded(r, 60, 100, 4000, 100.f, &peak)) << c.name << " " << bad << " " << legato;
                EXPECT_GT(peak, 0.01f) << c.name << " " << bad << " " << legato;
            }
        }
    }
}
