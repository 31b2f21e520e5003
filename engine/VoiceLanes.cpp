/*
 * Renders a list of voices tick by tick, several at a time in vector lanes, and leaves them as if
 * each had been rendered on its own. A run copies the voices into the lane state (gather), takes
 * the patch values once (setTick), then for each tick calls the first vector stage, a scalar pass,
 * the second vector stage and another scalar pass, and finally copies the state back (scatter).
 * The scalar passes do what is rare or depends on the order of the voices: segment ends, control
 * ticks, phase folding, sums and finished voices. Between gather and scatter the lanes hold the
 * current values of most running state, and the voices' own copies are stale. Voices that do not
 * go into lanes are rendered singly after them in the same tick, so the shared noise generator is
 * drawn from in a fixed order.
 */
#include "VoiceLanes.h"

#include <cmath>

#include "CVoice.h"
#include "NoiseWave.h"
#include "VoiceOscillators.h"
#include "Wavetables.h"

using namespace ParamIds;

namespace {

typedef void (*LaneStage)(LaneState&, const LaneTick&, int);

// Both stages of one instruction set, kept together with the set they belong to so that activeIsa
// can report what was really chosen.
struct LaneStages {
    LaneStage a, b;
    VoiceLanes::Isa isa;
};

bool hasAvx2()
{
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

LaneStages stagesFor(VoiceLanes::Isa isa)
{
    // A request for AVX2 on a processor without it falls through to SSE2, as kAuto does there.
    if (isa != VoiceLanes::Isa::kSse2 && hasAvx2())
        return {voiceLaneStageAAvx2, voiceLaneStageBAvx2, VoiceLanes::Isa::kAvx2};
    return {voiceLaneStageASse2, voiceLaneStageBSse2, VoiceLanes::Isa::kSse2};
}

LaneStages g_stages = stagesFor(VoiceLanes::Isa::kAuto);
bool g_allInLanes = false;

// The slot of lane k in a vector member.
#define LANE(member, k) st.member[(k) >> 3][(k) & 7]
// ORs the eight ints of a fix vector, so that a group without a rare event costs one test instead
// of eight.
inline bool anyLane(const V8i& v)
{
    int32_t w[8];
    __builtin_memcpy(w, &v, sizeof(w));
    return (w[0] | w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) != 0;
}

// The same slot for doubles, which lie in two halves of four: lane 13 is group 1, half 1, slot 1,
// the counterpart of slot 5 in a float vector.
#define DLANE(member, k) st.member[(k) >> 3][((k) >> 2) & 1][(k) & 3]

} // namespace

void VoiceLanes::useIsa(Isa isa)
{
    // render copies the pair of stages when it starts, so a change made here is used from the next
    // run on.
    g_stages = stagesFor(isa);
}

void VoiceLanes::renderAllInLanes(bool all)
{
    g_allInLanes = all;
}

VoiceLanes::Isa VoiceLanes::activeIsa()
{
    return g_stages.isa;
}

// The lanes do not handle legato. render asks this again before every tick after the first, so a
// switch to legato ends the run early.
bool VoiceLanes::renders(const Params& p)
{
    return !isLegato(p);
}

void VoiceLanes::setRate(double voiceRate)
{
    const size_t n = (size_t)CubicDelay::sizeFor(voiceRate);
    // The swap replaces both rings with zeroed ones and frees the old memory; an unchanged size
    // keeps them as they are.
    if (scratchHorn.size() != n) {
        std::vector<float>(n, 0.f).swap(scratchHorn);
        std::vector<float>(n, 0.f).swap(scratchString);
    }
}

// Whether every line of the voices has the dead lanes' ring size.
bool VoiceLanes::ringsFit(CVoice* const* voices, int32_t count) const
{
    // gather takes one ring mask for all lanes from the scratch ring's size, so a single voice
    // with another size makes render leave the lanes unused for that run.
    const int32_t size = (int32_t)scratchHorn.size();
    for (int32_t k = 0; k < count; k++)
        if (voices[k]->hornLine.size() != size || voices[k]->stringLine.size() != size)
            return false;
    return true;
}

// Whether group g reads every line within its ring (see delaysInRing).
// A delay that is not a number is not within it.
void VoiceLanes::checkDelays(int g)
{
    const double size = (double)(tk.ringMask + 1);
    bool in = true;
    for (int h = 0; h < 2; h++)
        for (int q = 0; q < 4; q++) {
            const double hd = st.hornDelay[g][h][q], sd = st.stringDelay[g][h][q];
            // Half h and slot q of the doubles are slot 4h + q of the float vector, so the three
            // delays tested together belong to the same lane.
            const double cd = st.coupleDelay[g][4 * h + q];
            in = in && hd >= 0.0 && hd <= size && sd >= 0.0 && sd <= size && cd >= 0.0 && cd <= size;
        }
    st.delaysInRing[g] = in;
}

// Loads the first count voices into lanes 0 to count - 1. Needs ringsFit to have held for them,
// and their rings must stay where they are until scatter, since the lanes keep raw pointers to
// them.
void VoiceLanes::gather(CVoice* const* voices, int32_t count)
{
    tk.ringMask = (int32_t)scratchHorn.size() - 1;
    live = count;
    groups = (count + 7) / 8;
    // The stages want an even number of lanes. Eleven voices give 2 groups and 12 lanes: lanes 11
    // to 15 are dead, and lane 11 is still computed.
    laneCount = (count + 1) & ~1;
    // The voices share one rate, and with it the DC trackers' factors.
    tk.dcKeep = count > 0 ? voices[0]->dcTracker.keep : 0.997;
    tk.dcTake = count > 0 ? voices[0]->dcTracker.take : 0.003;
    // Dead lanes of the last group start from zeros and use scratch rings.
    for (int32_t k = count; k < groups * 8; k++) {
        lane[k] = nullptr;
        st.hornRing[k] = scratchHorn.data();
        st.stringRing[k] = scratchString.data();
    }
    if (count % 8) {
        const int g = groups - 1;
        const int32_t from = count & 7;
        // Clears the dead slots of the last group only. A member the stages read has to be listed
        // here, or a dead lane would go on with values from an earlier run; zero delays also let
        // checkDelays accept those lanes.
        auto zero = [&](auto& v) {
            for (int l = from; l < 8; l++)
                v[g][l] = 0;
        };
        zero(st.ampValue), zero(st.ampInc), zero(st.ampState);
        zero(st.lipValue), zero(st.lipInc), zero(st.lipState);
        zero(st.plValue), zero(st.plInc), zero(st.plEnd), zero(st.plExciteEnd);
        zero(st.lfo1Phase), zero(st.lfo2Phase), zero(st.lfo1RateMod), zero(st.lfo2Value);
        zero(st.lfo1Raw), zero(st.lfo2Raw);
        zero(st.bendPValue), zero(st.bendPCoef), zero(st.bendFValue), zero(st.bendFCoef);
        zero(st.controlCounter), zero(st.hornWrite);
        zero(st.amPhase1), zero(st.amPhase2), zero(st.amStep), zero(st.am1Detune), zero(st.am2Detune);
        zero(st.hornLpState), zero(st.hornLpCoef), zero(st.hornLpOn), zero(st.hornSmoothState);
        zero(st.satLimit), zero(st.satCurve), zero(st.satKnee);
        zero(st.lipBias), zero(st.lipKeyTrack), zero(st.hornLevel);
        zero(st.stringWrite), zero(st.stringLpState), zero(st.stringLpCoef);
        zero(st.stringLpOn), zero(st.stringHpOn), zero(st.stringLoss), zero(st.lastString), zero(st.halfFreq);
        zero(st.coupleDelay), zero(st.coupleCutoff), zero(st.coupleLpValue), zero(st.coupleLpRad);
        zero(st.allpassCoef), zero(st.allpassState), zero(st.stringToHorn), zero(st.hornToString);
        for (int c = 0; c < 9; c++)
            zero(st.nf[c]), zero(st.hp[c]);
        zero(st.noiseVelocity), zero(st.noiseGain), zero(st.wavePhase), zero(st.rampLevel);
        zero(st.follower);
        for (int l = from; l < 8; l++) {
            const int h = l >> 2, q = l & 3;
            st.hornDelay[g][h][q] = st.stringDelay[g][h][q] = st.hornSmoothK[g][h][q] = 0.0;
            st.hornDc[g][h][q] = st.stringDc[g][h][q] = st.stringOutDc[g][h][q] = 0.0;
        }
        zero(st.wave0), zero(st.subOsc), zero(st.noise);
    }
    for (int32_t k = 0; k < count; k++) {
        CVoice& v = *voices[k];
        lane[k] = &v;
        LANE(ampValue, k) = v.ampEnv.value;
        LANE(ampInc, k) = v.ampEnv.increment;
        // The clocks are counted from tick 0 of the run, which turns the remaining count into the
        // tick at which the segment ends.
        ampClock[k].start(v.ampEnv.count, 0);
        LANE(ampState, k) = v.ampEnv.state;
        LANE(lipValue, k) = v.lipEnv.value;
        LANE(lipInc, k) = v.lipEnv.increment;
        lipClock[k].start(v.lipEnv.count, 0);
        LANE(lipState, k) = v.lipEnv.state;
        const PluckEnvelope& pe = v.pluckEnv;
        // In the end record the value stands still, so the lane gets increment 0 and a set mask.
        // The masks here are -1 for true, all bits set, as vector comparisons give.
        const bool end = pe.state >= pe.last;
        LANE(plValue, k) = pe.value;
        LANE(plInc, k) = end ? 0.f : pe.segments[pe.state].increment;
        pluckClock[k].start(end ? 0 : pe.segments[pe.state].count, 0);
        LANE(plEnd, k) = end ? -1 : 0;
        pluckRemaining[k] = pe.remaining;
        // Excitation while remaining - (tick + 1) > 0.
        const int64_t exciteEnd = pe.remaining - 1;
        // With remaining = 5 this is 4: ticks 0 to 3 are excited, and at tick 4 nothing remains.
        // The clamp loses nothing, since a tick index is an int32_t below the run's length and
        // never reaches INT32_MAX.
        LANE(plExciteEnd, k) = exciteEnd > INT32_MAX ? INT32_MAX : (exciteEnd < 0 ? 0 : (int32_t)exciteEnd);
        LANE(lfo1Phase, k) = v.lfo1Phase;
        LANE(lfo2Phase, k) = v.lfo2Phase;
        LANE(lfo1RateMod, k) = v.lfo1RateMod;
        LANE(lfo2Value, k) = v.lfo2Value;
        LANE(lfo1Raw, k) = v.lfo1Raw;
        LANE(lfo2Raw, k) = v.lfo2Raw;
        LANE(bendPValue, k) = v.bendPeriodGlide.getValue();
        LANE(bendPCoef, k) = v.bendPeriodGlide.getCoef();
        LANE(bendFValue, k) = v.bendPitchGlide.getValue();
        LANE(bendFCoef, k) = v.bendPitchGlide.getCoef();
        LANE(controlCounter, k) = (int32_t)v.controlCounter;
        // The lanes work on the voice's own ring rather than a copy, which is why scatter restores
        // only the write index.
        st.hornRing[k] = v.hornLine.buffer.data();
        LANE(hornWrite, k) = v.hornLine.writeIndex;
        DLANE(hornDelay, k) = v.hornLine.delay;
        LANE(amPhase1, k) = v.amPhase1;
        LANE(amPhase2, k) = v.amPhase2;
        LANE(amStep, k) = v.amStep;
        LANE(am1Detune, k) = v.am1Detune;
        LANE(am2Detune, k) = v.am2Detune;
        LANE(hornLpState, k) = v.hornLpState;
        LANE(hornLpCoef, k) = v.hornLpCoef;
        LANE(hornLpOn, k) = v.hornLpOn ? -1 : 0;
        LANE(hornSmoothState, k) = v.hornSmoothState;
        DLANE(hornSmoothK, k) = v.hornSmoothK;
        LANE(satLimit, k) = v.hornSaturator.limit;
        LANE(satCurve, k) = v.hornSaturator.curve;
        LANE(satKnee, k) = v.hornSaturator.knee;
        LANE(lipBias, k) = v.lipBias;
        LANE(lipKeyTrack, k) = v.lipKeyTrack;
        LANE(hornLevel, k) = v.hornLevel;
        st.stringRing[k] = v.stringLine.buffer.data();
        LANE(stringWrite, k) = v.stringLine.writeIndex;
        DLANE(stringDelay, k) = v.stringLine.delay;
        LANE(stringLpState, k) = v.stringLpState;
        LANE(stringLpCoef, k) = v.stringLpCoef;
        LANE(stringLpOn, k) = v.stringLpOn ? -1 : 0;
        LANE(stringHpOn, k) = v.stringHpOn ? -1 : 0;
        LANE(stringLoss, k) = v.stringLoss;
        LANE(lastString, k) = v.lastString;
        LANE(halfFreq, k) = v.halfFreq;
        LANE(coupleDelay, k) = v.coupleDelay;
        LANE(coupleCutoff, k) = v.coupleCutoff;
        LANE(coupleLpValue, k) = v.coupleLowpass.getValue();
        LANE(coupleLpRad, k) = v.coupleLowpass.getRadPerHz();
        LANE(allpassCoef, k) = v.allpassCoef;
        LANE(allpassState, k) = v.allpassState;
        LANE(stringToHorn, k) = v.stringToHorn;
        LANE(hornToString, k) = v.hornToString;
        float s[4];
        // saveState yields the four state words, which go to slots 5 to 8 behind the five
        // coefficients; scatter reads them back from the same slots.
        v.noiseFilter.saveState(s);
        const float nfc[9] = {v.noiseFilter.getB0(), v.noiseFilter.getB1(), v.noiseFilter.getB2(),
                              v.noiseFilter.getA1(), v.noiseFilter.getA2(), s[0], s[1], s[2], s[3]};
        v.loopHighpass.saveState(s);
        const float hpc[9] = {v.loopHighpass.getB0(), v.loopHighpass.getB1(), v.loopHighpass.getB2(),
                              v.loopHighpass.getA1(), v.loopHighpass.getA2(), s[0], s[1], s[2], s[3]};
        for (int c = 0; c < 9; c++) {
            LANE(nf[c], k) = nfc[c];
            LANE(hp[c], k) = hpc[c];
        }
        LANE(noiseVelocity, k) = v.noiseVelocity;
        LANE(noiseGain, k) = v.noiseFilter.getNoiseGain();
        LANE(wavePhase, k) = v.wavePhase;
        LANE(rampLevel, k) = v.rampLevel;
        DLANE(hornDc, k) = v.hornDc;
        DLANE(stringDc, k) = v.stringDc;
        DLANE(stringOutDc, k) = v.stringOutDc;
        LANE(follower, k) = v.follower;
        LANE(wave0, k) = 0.f;
        LANE(subOsc, k) = 0.f;
    }
    // Jump-ahead of the noise generator: lane k draws step k + 1.
    uint32_t mul = 1u, add = 0u;
    for (int32_t k = 0; k < groups * 8; k++) {
        // Composes one more generator step onto the factors so far, modulo 2^32. Lane 0 gets
        // 214013 and 2531011; lane 1 gets 214013 * 214013 and 214013 * 2531011 + 2531011, the
        // effect of two steps in one.
        mul = 214013u * mul;
        add = 214013u * add + 2531011u;
        LANE(noiseMul, k) = k < count ? mul : 0u;
        LANE(noiseAdd, k) = k < count ? add : 0u;
        // The factors of the last live lane also carry the generator over all draws of a tick,
        // which passBetweenStages uses to advance it in one go.
        if (k == count - 1) {
            noiseMul = mul;
            noiseAdd = add;
        }
    }
    for (int g = 0; g < groups; g++)
        checkDelays(g);
    renewNextSegmentEnd();
}

void VoiceLanes::renewNextSegmentEnd()
{
    // The earliest segment end among all live clocks lets both scalar passes skip their envelope
    // loops with a single comparison on most ticks.
    int64_t e = INT64_MAX;
    for (int32_t k = 0; k < live; k++) {
        e = ampClock[k].end < e ? ampClock[k].end : e;
        e = lipClock[k].end < e ? lipClock[k].end : e;
        e = pluckClock[k].end < e ? pluckClock[k].end : e;
    }
    nextSegmentEnd = e;
}

void VoiceLanes::scatter()
{
    // Here runTick must already be the number of ticks done, not the index of the last one. Delays
    // and filter coefficients are not copied, because controlTick changes them in the voice
    // itself.
    for (int32_t k = 0; k < live; k++) {
        CVoice& v = *lane[k];
        v.ampEnv.value = LANE(ampValue, k);
        v.ampEnv.increment = LANE(ampInc, k);
        v.ampEnv.count = ampClock[k].countAfter(runTick);
        v.ampEnv.state = LANE(ampState, k);
        v.lipEnv.value = LANE(lipValue, k);
        v.lipEnv.increment = LANE(lipInc, k);
        v.lipEnv.count = lipClock[k].countAfter(runTick);
        v.lipEnv.state = LANE(lipState, k);
        PluckEnvelope& pe = v.pluckEnv;
        pe.value = LANE(plValue, k);
        // Only the current segment's count is restored, as passAfterStages has already advanced
        // the state and zeroed the counts of segments that ended. The end record has no running
        // count.
        if (pe.state < pe.last)
            pe.segments[pe.state].count = pluckClock[k].countAfter(runTick);
        pe.remaining = pluckRemaining[k] - runTick;
        v.lfo1Phase = LANE(lfo1Phase, k);
        v.lfo2Phase = LANE(lfo2Phase, k);
        v.lfo1RateMod = LANE(lfo1RateMod, k);
        v.lfo2Value = LANE(lfo2Value, k);
        v.lfo1Raw = LANE(lfo1Raw, k);
        v.lfo2Raw = LANE(lfo2Raw, k);
        // restoreValue keeps the exact bits, whereas reset would turn a non-finite value into 0.
        v.bendPeriodGlide.restoreValue(LANE(bendPValue, k));
        v.bendPitchGlide.restoreValue(LANE(bendFValue, k));
        v.controlCounter = LANE(controlCounter, k);
        v.hornLine.writeIndex = LANE(hornWrite, k);
        v.amPhase1 = LANE(amPhase1, k);
        v.amPhase2 = LANE(amPhase2, k);
        v.hornLpState = LANE(hornLpState, k);
        v.hornSmoothState = LANE(hornSmoothState, k);
        v.stringLine.writeIndex = LANE(stringWrite, k);
        v.stringLpState = LANE(stringLpState, k);
        v.lastString = LANE(lastString, k);
        v.coupleLowpass.restoreValue(LANE(coupleLpValue, k));
        v.allpassState = LANE(allpassState, k);
        v.stringToHorn = LANE(stringToHorn, k);
        v.hornToString = LANE(hornToString, k);
        const float nfs[4] = {LANE(nf[5], k), LANE(nf[6], k), LANE(nf[7], k), LANE(nf[8], k)};
        v.noiseFilter.restoreState(nfs);
        const float hps[4] = {LANE(hp[5], k), LANE(hp[6], k), LANE(hp[7], k), LANE(hp[8], k)};
        v.loopHighpass.restoreState(hps);
        v.wavePhase = LANE(wavePhase, k);
        v.hornDc = DLANE(hornDc, k);
        v.stringDc = DLANE(stringDc, k);
        v.stringOutDc = DLANE(stringOutDc, k);
        v.follower = LANE(follower, k);
    }
}

void VoiceLanes::setTick(const Params& p)
{
    LaneTick& t = tk;
    t.pe = p[kLipsPe];
    // Splits the setting at its middle: 0.75 gives peHigh 0.5 and peLow 0, 0.25 gives peHigh 0 and
    // peLow 0.5, and exactly 0.5 gives 0 for both.
    t.peHigh = t.pe > 0.5f ? 2.f * (t.pe - 0.5f) : 0.f;
    t.peLow = t.pe < 0.5f ? 2.f * t.pe : 0.f;
    // The horn is needed if it is heard directly or feeds the cross-modulation; it is off only
    // when both amounts are 0.
    t.hornOn = p[kHornGain] != 0.f || p[kHornXm] != 0.f;
    t.saAlgo = p[kSaAlgo] > 0.5f;
    t.coupled = p[kStringCp] > 0.5f;
    t.stiff = p[kStringStiffness] > 0.001f;
    t.stringInvert = p[kStringWi] > 0.5f;
    t.xmOff = p[kHornXm] < 0.01f;
    t.subOsc = p.subOscOn > 0;
    t.noBend = p.bendPeriodRatio > 0.99999f && p.bendPeriodRatio < 1.00001f;
    // For example 0.2 selects 0, 0.45 selects 1 and 0.6 or more selects 2.
    t.hornSmMode = p[kHornSm] < 0.3f ? 0 : (p[kHornSm] < 0.6f ? 1 : 2);
    t.bendPeriodRatio = p.bendPeriodRatio;
    t.bendPitchRatio = p.bendPitchRatio;
    t.hornPitchRatio = p.hornPitchRatio;
    t.masterPitchRatio = p.masterPitchRatio;
    const bool amBoost = p[kLipsMoreAm] >= 0.5f;
    t.amA = amBoost ? p.am1Ratio : 1.f;
    t.amB = amBoost ? p.am2Ratio : 1.f;
    // A missing table falls back to the sine. This comes before the one-shot limits, which compare
    // the table actually in use.
    t.lfoTable1 = p.lfoTable1 ? p.lfoTable1 : g_sin_lfo;
    t.lfoTable2 = p.lfoTable2 ? p.lfoTable2 : g_sin_lfo;
    t.lfoMode = p.lfoMode;
    // Modes 1 and 2 concern the first LFO, 3 and 4 the second; a limit of 0 means the LFO is not
    // in a one-shot mode.
    t.oneShot1 = (t.lfoMode == 1 || t.lfoMode == 2) ? (t.lfoTable1 == g_sqr_lfo ? 255 : 128) : 0;
    t.oneShot2 = (t.lfoMode == 3 || t.lfoMode == 4) ? (t.lfoTable2 == g_sqr_lfo ? 255 : 128) : 0;
    t.lfo1Increment = p.lfo1Increment;
    t.lfo2Increment = p.lfo2Increment;

    const float w = p.waveToNoise;
    t.w = w;
    t.waveType = noiseWaveTypeOf(w);
    // While this holds, passBetweenStages has to visit each live voice on every tick, as the sine
    // is computed there one voice at a time.
    const bool sine = t.waveType == 0 && w > 0.f && w <= 0.92f;
    if (t.sineWave && !sine)
        for (int g = 0; g < groups; g++)
            st.wave0[g] = V8f{};
    t.sineWave = sine;
    const NoiseWaveType& wt = kNoiseWaveTypes[t.waveType];
    t.waveTable = wt.table;
    t.waveDirect = wt.direct;
    t.waveFiltered = wt.filtered;
    t.waveNoise = wt.noise;
    // Up to 0.92 the noise gives way to the wave: w = 0.5 leaves a level of 0.2 and w = 0.92
    // leaves 0.032. Above that the level is back at 0.4, with the lower string gain.
    const bool lowWave = w <= 0.92f;
    t.noiseLevel = lowWave ? 0.4f * (1.f - w) : 0.4f;
    t.stringNoiseGain = lowWave ? 3.f : 1.2f;
    t.dc = p[kStringDc] > 0.5f ? 0.1f : 0.001f;
    t.g = t.coupled ? 2.f : 1.f;
    t.wi = p[kHornWi] <= 0.5f ? 1.f : -1.f;

    t.noiseString = p[kNoiseString];
    t.noiseHorn = p[kNoiseHorn];
    t.lipsResonance = p[kLipsResonance];
    t.lipsBr = p[kLipsBr];
    t.hornBr = p[kHornBr];
    t.hornXm = p[kHornXm];
    t.lfo1ToNoiseHorn = p[kLfo1ToNoiseHorn];
    t.lfo1ToAm2 = p[kLfo1ToAm2];
    t.lfo1ToLips = p[kLfo1ToLips];
    t.lfo1ToLfo2 = p[kLfo1ToLfo2];
    t.env1ToLfo2 = p[kEnv1ToLfo2];
    t.lfo2ToNoiseString = p[kLfo2ToNoiseString];
    t.lfo2ToLipsA = p[kLfo2ToLipsA];
    t.lfo2ToStringGain = p[kLfo2ToStringGain];
    t.lfo2ToXm2 = p[kLfo2ToXm2];
    t.env1ToXm2 = p[kEnv1ToXm2];
    t.env1ToXm1 = p[kEnv1ToXm1];
    t.env1ToAm2 = p[kEnv1ToAm2];
    t.stringLp = p[kStringLp];
    t.stringHp = p[kStringHp];
    t.stringXm = p[kStringXm];
}

void VoiceLanes::nextEnvelopeSegment(const AdsrEnvelope& e, SegmentClock& clock, V8i* state, V8f* inc, V8f* value,
                                     int32_t k)
{
    // The caller tries all live voices when any clock is due, so those whose own segment has not
    // ended return here.
    if (clock.end != runTick)
        return;
    const int g = k >> 3, l = k & 7;
    if (state[g][l] < AdsrEnvelope::kIdle) {
        // The first stage has already written this tick's envelope output, so the new start value
        // and increment act from the next tick, and the clock starts at runTick + 1.
        const int32_t s = state[g][l] + 1;
        const EnvSegment& seg = e.segments[s];
        state[g][l] = s;
        clock.start(seg.count, runTick + 1);
        inc[g][l] = seg.increment;
        value[g][l] = seg.start;
    } else {
        clock.start(0, runTick + 1);
    }
}

// Between the stages, per voice in the voices' order: segment ends of the
// envelopes, LFO phases folded back, control ticks, the sine wave and the
// sub-oscillator, and the noise draws.
void VoiceLanes::passBetweenStages()
{
    // The voices of a run must share one parameter block and one noise generator; lane 0's
    // pointers stand for them all.
    const Params& p = *lane[0]->params;
    NoiseLcg& noise = *lane[0]->noise;
    // Moves the generator on by one draw per live lane. The stages get their draws from
    // tk.noiseState, taken before this, and voices rendered singly afterwards continue from the
    // new state.
    noise.seed(noiseMul * noise.getState() + noiseAdd);
    // nextSegmentEnd is left as it is after the reloads, because passAfterStages must see the same
    // match for the pluck clocks before it is renewed.
    if (runTick == nextSegmentEnd) {
        // An envelope whose count ran out loads its next segment, as
        // AdsrEnvelope::step does (idle is final: its count runs on below
        // 0). The pluck's segment ends are done after the stages, its step
        // coming later in the tick.
        for (int32_t k = 0; k < live; k++) {
            nextEnvelopeSegment(lane[k]->ampEnv, ampClock[k], st.ampState, st.ampInc, st.ampValue, k);
            nextEnvelopeSegment(lane[k]->lipEnv, lipClock[k], st.lipState, st.lipInc, st.lipValue, k);
        }
    }
    const bool perVoice = tk.sineWave || tk.subOsc;
    uint32_t delaysMoved = 0; // one bit per group
    for (int32_t k = 0; k < live; k++) {
        // Skips a whole group when nothing is flagged and no per-voice wave is on: adding 7 and
        // the loop's own increment lead to the next group's first lane.
        if (!perVoice && (k & 7) == 0 && !anyLane(st.fixA[k >> 3])) {
            k += 7;
            continue;
        }
        CVoice& v = *lane[k];
        const int32_t fix = LANE(fixA, k);
        if (fix) {
            if (fix & kFixLfo1Fold)
                LANE(lfo1Phase, k) = std::fmod(LANE(lfo1Phase, k), 256.f);
            if (fix & kFixLfo2Fold)
                LANE(lfo2Phase, k) = std::fmod(LANE(lfo2Phase, k), 256.f);
            if (fix & kFixControl) {
                // The voice's own lastString dates from before the run or the last control tick,
                // so the lane's value is put in before controlTick works on the voice.
                v.lastString = LANE(lastString, k);
                v.controlTick(p, LANE(env, k), LANE(lfo1, k), LANE(lfo2Value, k), LANE(bendP, k), false);
                // What controlTick changed in the voice has to be copied to its lane before the
                // second stage; a value left out would act only from the next run.
                LANE(lfo1RateMod, k) = v.lfo1RateMod;
                DLANE(hornDelay, k) = v.hornLine.delay;
                DLANE(stringDelay, k) = v.stringLine.delay;
                LANE(coupleDelay, k) = v.coupleDelay;
                // Marks the group, so that its delays are checked once after the loop however many
                // of its lanes had a control tick. Lane 13 sets bit 1.
                delaysMoved |= 1u << (k >> 3);
                LANE(allpassCoef, k) = v.allpassCoef;
                LANE(stringHpOn, k) = v.stringHpOn ? -1 : 0;
                // Only the coefficients in slots 0 to 4 are renewed. The filter states in the
                // voice are stale, and copying them would set the filters back.
                const float nfc[5] = {v.noiseFilter.getB0(), v.noiseFilter.getB1(), v.noiseFilter.getB2(),
                                      v.noiseFilter.getA1(), v.noiseFilter.getA2()};
                const float hpc[5] = {v.loopHighpass.getB0(), v.loopHighpass.getB1(), v.loopHighpass.getB2(),
                                      v.loopHighpass.getA1(), v.loopHighpass.getA2()};
                for (int c = 0; c < 5; c++) {
                    LANE(nf[c], k) = nfc[c];
                    LANE(hp[c], k) = hpc[c];
                }
                LANE(noiseGain, k) = v.noiseFilter.getNoiseGain();
            }
        }
        if (tk.sineWave) {
            // The factor 1.0869565 is 1 / 0.92, so the wave's share grows to 1 at w = 0.92, before
            // the common factor 0.4.
            LANE(wave0, k) = sinf((float)v.halfWaveCounter * v.halfWaveStep * LANE(bendF, k)) * tk.w * 1.0869565f * 0.4f;
            // The counter runs through 0 to halfWavePeriod inclusive: a period of 100 takes 101
            // ticks.
            if (++v.halfWaveCounter > v.halfWavePeriod)
                v.halfWaveCounter = 0;
        }
        if (tk.subOsc) {
            // The argument is multiplied in float and widened only for sin; computing it in double
            // would change the resulting bits.
            LANE(subOsc, k) = (float)sin((double)((float)v.subOscCounter * v.subOscStep * (2.f * v.halfFreq)))
                * LANE(env, k) * 0.91f;
            if (++v.subOscCounter > v.subOscPeriod)
                v.subOscCounter = 0;
        }
    }
    // Must follow the loop, when all new delays are in place, and precede the second stage, which
    // relies on delaysInRing to leave out a case in its ring reads.
    for (int g = 0; delaysMoved; g++, delaysMoved >>= 1)
        if (delaysMoved & 1u)
            checkDelays(g);
}

// After the stages: the sums in the voices' order, pluck segment ends,
// phases wrapped, the end of voices. Returns true when the voice list
// changes after this tick.
bool VoiceLanes::passAfterStages(float& s, float& h)
{
    bool ends = false;
    if (runTick == nextSegmentEnd) {
        for (int32_t k = 0; k < live; k++) {
            if (pluckClock[k].end != runTick)
                continue;
            // The pluck's segment ran out: the next one, as
            // PluckEnvelope::step does.
            PluckEnvelope& pe = lane[k]->pluckEnv;
            // As in step, the end record is never left: a clock that runs
            // out there holds the end record's values.
            if (pe.state < pe.last) {
                // scatter writes only the count of the segment then current, so the finished one
                // gets its final 0 here.
                pe.segments[pe.state].count = 0;
                pe.state++;
            }
            const EnvSegment& seg = pe.segments[pe.state];
            const bool end = pe.state >= pe.last;
            LANE(plValue, k) = seg.start;
            LANE(plInc, k) = end ? 0.f : seg.increment;
            LANE(plEnd, k) = end ? -1 : 0;
            pluckClock[k].start(end ? 0 : seg.count, runTick + 1);
        }
        // By now the amplitude, lip and pluck clocks due at this tick have all been restarted, so
        // the minimum is taken over fresh ends.
        renewNextSegmentEnd();
    }
    // Added one by one in lane order, because float sums depend on their order and a vector sum
    // could round differently.
    float ss = 0.f, hs = 0.f;
    for (int32_t k = 0; k < live; k++) {
        ss += LANE(sOut, k);
        hs += LANE(hOut, k);
    }
    s = ss;
    h = hs;
    for (int32_t k = 0; k < live; k++) {
        if ((k & 7) == 0 && !anyLane(st.fixB[k >> 3])) {
            k += 7;
            continue;
        }
        const int32_t fix = LANE(fixB, k);
        if (!fix)
            continue;
        CVoice& v = *lane[k];
        if (fix & kFixAm1Wrap)
            LANE(amPhase1, k) = wrapPhaseSlow(LANE(amPhase1, k));
        if (fix & kFixAm2Wrap)
            LANE(amPhase2, k) = wrapPhaseSlow(LANE(amPhase2, k));
        if (fix & kFixWaveWrap)
            LANE(wavePhase, k) = wrapPhaseSlow(LANE(wavePhase, k));
        if (fix & kFixKill) {
            // The voice's output of this tick is already in the sums. Ending the run makes the
            // next call to render sort it among the killed voices.
            v.kill = true;
            ends = true;
        }
        // A voice that finishes now leaves the list; one that was already
        // finished (a caller that keeps rendering it) changes nothing.
        if ((fix & kFixIdle) && !(v.flags & CVoice::kFinished)) {
            v.flags |= CVoice::kFinished;
            ends = true;
        }
    }
    // Voices write this flag in turn, so the last write stands; writing only the last live lane's
    // value leaves the same result. Voices rendered singly afterwards write their own.
    CVoice& last = *lane[live - 1];
    if (last.legatoVoiceActive)
        *last.legatoVoiceActive = LANE(ampState, live - 1) != AdsrEnvelope::kIdle;
    return ends;
}

// Renders up to the given number of ticks and returns how many were done, fewer when the voice
// list changes or legato is switched on; the caller goes on from there. Needs at least one voice
// and at most kMaxLanes. The sums overwrite strings and horns from index 0, and flagsOr receives
// the combined flags of the whole list.
int32_t VoiceLanes::render(CVoice* const* voices, int32_t count, float* strings, float* horns, int32_t ticks,
                           uint32_t& flagsOr)
{
    const Params& p = *voices[0]->params;
    // A voice its follower ended has its last tick, without output and
    // without noise, in every tick until it leaves the list (or a caller
    // that keeps it there starts a new note).
    CVoice* sounding[LaneState::kMaxLanes] = {};
    CVoice* killed[LaneState::kMaxLanes];
    int32_t n = 0, nKilled = 0;
    bool ending = false;
    for (int32_t i = 0; i < count; i++) {
        if (voices[i]->kill) {
            // A killed voice not yet marked finished has its last tick in this run, so the run
            // stops after one tick and it can leave the list. One already finished does not
            // shorten the run.
            ending = ending || !(voices[i]->flags & CVoice::kFinished);
            killed[nKilled++] = voices[i];
        } else {
            sounding[n++] = voices[i];
        }
    }
    // The voices beyond the last full group of eight go one after the other
    // after the lanes, in the list's order, when a group of their own would
    // cost more than they do.
    const int32_t rest = n % LaneState::kWidth;
    // With 11 sounding voices the rest is 3: either all 11 go into lanes, or 8 do and 3 are
    // rendered singly, as restPays decides. renderAllInLanes forces the former.
    int32_t inLanes = rest && !g_allInLanes && !restPays(rest) ? n - rest : n;
    if (!ringsFit(sounding, inLanes))
        inLanes = 0;
    CVoice* const* alone = sounding + inLanes;
    const int32_t aloneCount = n - inLanes;
    if (inLanes > 0)
        gather(sounding, inLanes);
    live = inLanes;
    // gather has just zeroed wave0, so setTick has no samples of an earlier sine wave to clear.
    tk.sineWave = false;
    // The patch-wide values are taken once per run: a parameter another
    // thread writes during the run takes effect at the next run.
    if (inLanes > 0)
        setTick(p);
    // A local copy, so that both stages come from the same instruction set throughout the run.
    const LaneStages stages = g_stages;
    int32_t t = 0;
    // The first tick is done without asking renders, so a call with ticks above 0 always makes
    // progress.
    while (t < ticks && (t == 0 || renders(p))) {
        for (int32_t i = 0; i < nKilled; i++) {
            float s = 0.f, h = 0.f;
            // The voice is still stepped, but its outputs go to two locals that are dropped.
            killed[i]->render(&s, &h);
        }
        float s = 0.f, h = 0.f;
        bool ends = false;
        if (inLanes > 0) {
            runTick = t;
            tk.runTick = t;
            // Read before the first stage, since passBetweenStages moves the generator on while
            // the second stage still gets the tick's starting state.
            tk.noiseState = voices[0]->noise->getState();
            stages.a(st, tk, laneCount);
            passBetweenStages();
            stages.b(st, tk, laneCount);
            ends = passAfterStages(s, h);
        }
        for (int32_t i = 0; i < aloneCount; i++) {
            CVoice& v = *alone[i];
            const uint32_t before = v.flags;
            // The call to render stands left of the ||, so it is made even when ends is already
            // true; the other way round, the remaining voices would miss this tick. Only a
            // finished flag that is newly set counts.
            ends = (v.render(&s, &h) & ~before & CVoice::kFinished) || ends;
        }
        strings[t] = s;
        horns[t] = h;
        t++;
        // Tested after the tick is stored and counted, so the tick in which a voice ends is part
        // of the result.
        if (ends || ending)
            break;
    }
    // From an index to the number of ticks done, which is what scatter needs for the remaining
    // counts.
    runTick = t;
    if (inLanes > 0)
        scatter();
    flagsOr = 0;
    for (int32_t i = 0; i < count; i++)
        flagsOr |= voices[i]->flags;
    return t;
}
