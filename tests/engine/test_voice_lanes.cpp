// The lanes against the voices rendered one after the other: a phrase of
// eleven voices (one full group and a partial one), and of six and two (a
// group of six or two lanes), with staggered notes, releases, a fast
// release, a restart, voices that end and a pitch bend, for a table of
// patches, on both instruction sets, with the voices beyond full groups in
// lanes or rendered after them. Every tick's two sums must be the same bits,
// and the voices must end in the same state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ParamId.h"
#include "VoiceLanes.h"
#include "VoicePatch.h"

namespace {

using namespace ParamIds;

constexpr int kVoices = 11; // the most voices of a phrase
constexpr int32_t kTicks = 16000;

// Voices of one rig: one parameter block, one noise generator.
struct Chord {
    VoiceRig rig;
    std::vector<std::unique_ptr<CVoice>> voices;
    std::vector<CVoice*> listed;
    int count;

    Chord(float rate, int voiceCount) : rig(rate), count(voiceCount)
    {
        VoiceContext ctx;
        ctx.params = &rig.p;
        ctx.noise = &rig.noise;
        ctx.random = &rig.random;
        ctx.legatoVoiceActive = &rig.legatoActive;
        for (int k = 0; k < count; k++) {
            voices.push_back(std::make_unique<CVoice>());
            voices.back()->initialize(2.0 * rate, ctx);
        }
    }

    void start(int k, int note, int velocity)
    {
        CVoice* v = voices[k].get();
        v->on_note_on(note, velocity, true);
        // A restarted voice that is still listed keeps its place, because a second entry would
        // render it twice per tick. One already dropped goes to the end of the list.
        bool inList = false;
        for (CVoice* l : listed)
            inList = inList || l == v;
        if (!inList)
            listed.push_back(v);
    }

    // Keeps the order of the remaining voices, since float sums depend on the order of addition.
    // Dropped voices stay owned by voices, so their end state can still be read and they can be
    // started again.
    void dropFinished()
    {
        std::vector<CVoice*> kept;
        for (CVoice* v : listed)
            if (!(v->flags & CVoice::kFinished))
                kept.push_back(v);
        listed = kept;
    }

    bool eventAt(int32_t t) const
    {
        for (int k = 0; k < count; k++)
            if (t == 37 * k || (k % 2 == 0 && t == 6000 + 100 * k))
                return true;
        return t == 5000 || t == 11000 || t == 8000 || t == 9000;
    }

    // The events at tick t.
    void events(int32_t t)
    {
        for (int k = 0; k < count; k++) {
            if (t == 37 * k)
                start(k, 36 + (7 * k) % 40, 30 + 9 * k);
            if (k % 2 == 0 && t == 6000 + 100 * k)
                voices[k]->on_note_off();
        }
        if (t == 5000 || t == 11000) {
            rig.p.bendPitchRatio = t == 5000 ? (float)std::pow(2.0, 1.5 / 12.0) : 1.f;
            rig.p.bendPeriodRatio = 1.f / rig.p.bendPitchRatio;
        }
        const int third = count > 3 ? 3 : count - 1;
        if (t == 8000)
            voices[third]->on_fast_release(rig.hostRate);
        if (t == 9000)
            start(third, 70, 100);
    }
};

// Comparing bits rather than floats tells -0 from 0 and lets equal NaN patterns match.
std::vector<uint32_t> bitsOf(const std::vector<float>& v)
{
    std::vector<uint32_t> b(v.size());
    std::memcpy(b.data(), v.data(), v.size() * sizeof(float));
    return b;
}

// Both sums of every tick, each tick's voices rendered one after the other
// or by the lanes in runs between the events. The lanes are set for the
// voices' rate unless another host rate is given.
std::vector<uint32_t> renderChord(const std::function<void(VoiceRig&)>& patch, float rate, bool lanes,
                                  std::vector<float>* ends, float lanesRate = 0.f, int voiceCount = kVoices)
{
    Chord c(rate, voiceCount);
    patch(c.rig);
    std::vector<float> s(kTicks, 0.f), h(kTicks, 0.f);
    VoiceLanes renderer;
    renderer.setRate(2.0 * (lanesRate > 0.f ? lanesRate : rate));
    for (int32_t t = 0; t < kTicks;) {
        c.events(t);
        if (c.listed.empty()) {
            t++;
            continue;
        }
        if (!lanes) {
            uint32_t any = 0;
            for (CVoice* v : c.listed)
                any |= v->render(&s[t], &h[t]);
            if (any)
                c.dropFinished();
            t++;
            continue;
        }
        int32_t run = 1;
        while (t + run < kTicks && run < 700 && !c.eventAt(t + run))
            run++;
        uint32_t any = 0;
        t += renderer.render(c.listed.data(), (int32_t)c.listed.size(), &s[t], &h[t], run, any);
        if (any)
            c.dropFinished();
    }
    for (auto& v : c.voices) {
        ends->push_back(v->getFollower());
        ends->push_back(v->getAmpEnv().getValue());
        ends->push_back((float)v->getAmpEnv().getState());
        ends->push_back(v->getLfo1Phase());
        ends->push_back(v->getLfo2Phase());
        ends->push_back((float)v->getStringLine().writeIndex);
        ends->push_back((float)v->getPluck().remaining);
        ends->push_back((float)v->flags);
    }
    std::vector<uint32_t> out = bitsOf(s);
    std::vector<uint32_t> hb = bitsOf(h);
    out.insert(out.end(), hb.begin(), hb.end());
    return out;
}

struct LanePatch {
    const char* name;
    float rate;
    std::function<void(VoiceRig&)> apply;
};

void hornSounding(VoiceRig& r)
{
    r[kLipsPe] = 0.8f;
    r[kLipsBr] = 0.5f;
    r[kHornBr] = 0.3f;
    r[kNoiseHorn] = 0.4f;
}

void lfoRouted(VoiceRig& r, int mode)
{
    hornSounding(r);
    r[kLfo1Rate] = 0.7f;
    r[kLfo2Rate] = 0.6f;
    for (int id = 60; id <= 77; id++)
        r[id] = 0.3f;
    r.derive();
    // These direct writes follow derive(), so nothing it computes can replace them.
    r.p.lfoMode = mode;
    r.p.lfoTable1 = mode == 2 ? g_sqr_lfo : g_tri_lfo;
    r.p.lfoTable2 = mode == 3 ? g_ramp_up_lfo : g_ramp_do_lfo;
}

// The first entry also serves the test that checks that the phrase sounds, so it must remain a
// patch with both strings and horn audible.
const LanePatch kPatches[] = {
    {"HornSounding", 44100.f, hornSounding},
    {"LipsSoftClipParabolic", 48000.f, [](VoiceRig& r) { hornSounding(r); r[kLipsPe] = 0.3f; r[kHornSm] = 0.4f; }},
    {"CoupledStiffSaSmoothed", 44100.f,
     [](VoiceRig& r) { hornSounding(r); r[kStringCp] = 1.f; r[kStringStiffness] = 0.4f; r[kSaAlgo] = 1.f; r[kHornSm] = 0.7f; r[kStringLp] = 0.5f; }},
    {"SineWaveCubicClip", 96000.f, [](VoiceRig& r) { hornSounding(r); r[kWaveToNoise] = 0.5f; r[kHornSm] = 0.1f; r.derive(); }},
    {"RampWave", 44100.f, [](VoiceRig& r) { r[kWaveToNoise] = 0.96f; r.derive(); }},
    {"ClippedWaveAmBoost", 44100.f,
     [](VoiceRig& r) { hornSounding(r); r[kWaveToNoise] = 0.945f; r[kLipsMoreAm] = 1.f; r[kLipsAm1] = 0.7f; r.derive(); }},
    {"SubOscInversions", 48000.f,
     [](VoiceRig& r) {
         r.p.subOscOn = 1;
         r[kStringWi] = 1.f; r[kHornWi] = 1.f; r[kStringXm] = 0.5f; r[kStringSm] = 0.5f; r[kHornXm] = 0.3f; r[kStringDc] = 1.f;
     }},
    {"PluckTrimStringOnly", 44100.f,
     [](VoiceRig& r) { r[kHornGain] = 0.f; r[kPluckGain] = 0.8f; r[kStringHp] = 0.5f; r[kPluckSymm] = 0.4f; r[kPluckWidth] = 0.3f; r[kPluckFloor] = 0.2f; r[kPluckRand] = 0.5f; }},
    {"LoopHighpass", 44100.f, [](VoiceRig& r) { hornSounding(r); r[kStringHp] = 0.5f; r[kHornXm] = 0.2f; r[kHornLp] = 0.5f; }},
    {"LfoOneShots", 44100.f, [](VoiceRig& r) { lfoRouted(r, 2); }},
    {"LfoOneShotInverted", 48000.f, [](VoiceRig& r) { lfoRouted(r, 3); }},
    {"LfoMeans", 44100.f, [](VoiceRig& r) { lfoRouted(r, 5); }},
    // The strings an octave down at 192 kHz: the low notes' periods exceed
    // the ring, and their reads wrap to fractions below and above -0.5.
    {"WrappedLowStrings", 192000.f, [](VoiceRig& r) { hornSounding(r); r[kStringCoarse] = 0.f; r[kStringFine] = 0.7f; r.derive(); }},
    // Short envelopes: voices end in release and through the follower.
    {"ShortNotes", 44100.f,
     [](VoiceRig& r) { hornSounding(r); r[kEnvA] = 0.f; r[kEnvD] = 0.05f; r[kEnvS] = 0.f; r[kEnvR] = 0.05f; r[kLipsR] = 0.05f; }},
};

} // namespace

TEST(VoiceLanes, RenderTheBitsOfTheVoicesOneAfterTheOther)
{
    for (const LanePatch& c : kPatches)
        for (int voiceCount : {kVoices, 6, 2}) {
            std::vector<float> scalarEnds;
            const std::vector<uint32_t> expected = renderChord(c.apply, c.rate, false, &scalarEnds, 0.f, voiceCount);
            for (int run = 0; run < 4; run++) {
                VoiceLanes::useIsa(run & 1 ? VoiceLanes::Isa::kAvx2 : VoiceLanes::Isa::kSse2);
                const bool allInLanes = run >= 2;
                VoiceLanes::renderAllInLanes(allInLanes);
                const std::string set = std::string(VoiceLanes::activeIsa() == VoiceLanes::Isa::kAvx2 ? "AVX2" : "SSE2")
                    + (allInLanes ? ", every voice in lanes" : "");
                std::vector<float> laneEnds;
                const std::vector<uint32_t> got = renderChord(c.apply, c.rate, true, &laneEnds, 0.f, voiceCount);
                size_t first = 0;
                while (first < got.size() && got[first] == expected[first])
                    first++;
                EXPECT_EQ(first, got.size()) << c.name << " " << voiceCount << " voices " << set
                                             << ": first difference in "
                                             << (first < (size_t)kTicks ? "strings" : "horns") << " at tick "
                                             << first % kTicks;
                EXPECT_EQ(0, std::memcmp(laneEnds.data(), scalarEnds.data(), laneEnds.size() * sizeof(float)))
                    << c.name << " " << voiceCount << " voices " << set << ": voice state after the phrase";
            }
            VoiceLanes::useIsa(VoiceLanes::Isa::kAuto);
            VoiceLanes::renderAllInLanes(false);
        }
}

// Lanes set for another rate than the voices' (their rings of another size)
// render the voices one after the other: the same bits, no read or write
// beyond a ring.
TEST(VoiceLanes, LanesSetForAnotherRateKeepTheBits)
{
    const struct {
        float voices, lanes;
    } kRates[] = {{192000.f, 44100.f}, {44100.f, 192000.f}};
    for (const auto& r : kRates) {
        std::vector<float> scalarEnds, laneEnds;
        const std::vector<uint32_t> expected = renderChord(hornSounding, r.voices, false, &scalarEnds);
        EXPECT_EQ(expected, renderChord(hornSounding, r.voices, true, &laneEnds, r.lanes))
            << "voices at " << r.voices << " Hz, lanes at " << r.lanes << " Hz";
        EXPECT_EQ(scalarEnds, laneEnds);
    }
}

// The phrase really exercises the lanes: voices sound, several end.
TEST(VoiceLanes, ThePhraseSoundsAndEndsVoices)
{
    std::vector<float> ends;
    const std::vector<uint32_t> bits = renderChord(kPatches[0].apply, kPatches[0].rate, true, &ends);
    int nonZero = 0;
    // Masking off the sign bit makes -0 count as silence.
    for (uint32_t b : bits)
        nonZero += (b & 0x7FFFFFFFu) != 0;
    // There are 2 * kTicks words, and one sum can supply at most kTicks of them, so passing this
    // needs sound in both the strings and the horns.
    EXPECT_GT(nonZero, kTicks);
    int finished = 0;
    // Reads the flags, the last of each voice's eight values: index 7 for voice 0, 87 for voice
    // 10.
    for (int k = 0; k < kVoices; k++)
        finished += ((uint32_t)ends[8 * k + 7] & CVoice::kFinished) != 0;
    EXPECT_GE(finished, 3);
}
