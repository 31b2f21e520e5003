// The voices' state as the lane renderer holds it during a run: one vector
// of eight lanes per group of eight voices for every member the tick reads
// or writes, the tick's patch-wide values, and the two vector stages of the
// tick for each instruction set.
#pragma once

#include <cstdint>

#if !defined(__GNUC__)
#error "the lane renderer needs the GCC/Clang vector extensions"
#endif

// Eight floats or ints per group; doubles in two halves of four, the
// widest vector of doubles AVX2 holds in one register.
typedef float V8f __attribute__((vector_size(32)));
typedef int32_t V8i __attribute__((vector_size(32)));
typedef uint32_t V8u __attribute__((vector_size(32)));
typedef float V4f __attribute__((vector_size(16)));
typedef int32_t V4i __attribute__((vector_size(16)));
typedef double V4d __attribute__((vector_size(32)));
typedef int64_t V4l __attribute__((vector_size(32)));

struct LaneState {
    static constexpr int kWidth = 8;
    static constexpr int kGroups = 4;
    static constexpr int kMaxLanes = kWidth * kGroups;

    // Amplitude and lip envelopes (value, increment, segment). Their tick
    // counts are kept per voice by the renderer, which knows in which tick
    // a segment runs out.
    V8f ampValue[kGroups], ampInc[kGroups];
    V8i ampState[kGroups];
    V8f lipValue[kGroups], lipInc[kGroups];
    V8i lipState[kGroups];
    // Pluck: value, the current segment's increment, whether it is in its
    // end record, and the first tick of the run without excitation.
    V8f plValue[kGroups], plInc[kGroups];
    V8i plEnd[kGroups];
    V8i plExciteEnd[kGroups];
    // LFOs.
    V8f lfo1Phase[kGroups], lfo2Phase[kGroups], lfo1RateMod[kGroups], lfo2Value[kGroups];
    V8f lfo1Raw[kGroups], lfo2Raw[kGroups];
    // Bend glides.
    V8f bendPValue[kGroups], bendPCoef[kGroups], bendFValue[kGroups], bendFCoef[kGroups];
    V8i controlCounter[kGroups];
    // Horn.
    float* hornRing[kMaxLanes];
    V8i hornWrite[kGroups];
    V4d hornDelay[kGroups][2];
    V8f amPhase1[kGroups], amPhase2[kGroups], amStep[kGroups], am1Detune[kGroups], am2Detune[kGroups];
    V8f hornLpState[kGroups], hornLpCoef[kGroups];
    V8i hornLpOn[kGroups];
    V8f hornSmoothState[kGroups];
    V4d hornSmoothK[kGroups][2];
    V8f satLimit[kGroups], satCurve[kGroups], satKnee[kGroups];
    V8f lipBias[kGroups], lipKeyTrack[kGroups], hornLevel[kGroups];
    // String.
    float* stringRing[kMaxLanes];
    V8i stringWrite[kGroups];
    V4d stringDelay[kGroups][2];
    V8f stringLpState[kGroups], stringLpCoef[kGroups];
    V8i stringLpOn[kGroups], stringHpOn[kGroups];
    V8f stringLoss[kGroups], lastString[kGroups], halfFreq[kGroups];
    V8f coupleDelay[kGroups], coupleCutoff[kGroups], coupleLpValue[kGroups], coupleLpRad[kGroups];
    V8f allpassCoef[kGroups], allpassState[kGroups];
    // Cross-modulation.
    V8f stringToHorn[kGroups], hornToString[kGroups];
    // Noise band-pass and loop high-pass: b0, b1, b2, a1, a2, x1, x2, y1, y2.
    V8f nf[9][kGroups], hp[9][kGroups];
    V8f noiseVelocity[kGroups];
    V8f noiseGain[kGroups]; // the noise filter's factor on the noise draws
    // Noise wave.
    V8f wavePhase[kGroups], rampLevel[kGroups];
    // DC trackers of the SA algorithm.
    V4d hornDc[kGroups][2], stringDc[kGroups][2], stringOutDc[kGroups][2];
    V8f follower[kGroups];

    // Written by the first stage, read between the stages and by the second.
    V8f env[kGroups], lip[kGroups], lfo1[kGroups], bendP[kGroups], bendF[kGroups];
    // The noise draws: lane k's draw of the shared generator is step k + 1
    // from the tick's start, x = noiseMul x0 + noiseAdd (wrapping).
    V8u noiseMul[kGroups], noiseAdd[kGroups];
    V8f noise[kGroups];
    // Written between the stages (per voice, in the voices' order).
    V8f wave0[kGroups], subOsc[kGroups];
    // Whether every delay a group reads (horn, string, coupled) lies within
    // the ring: then no read can land before the ring's first point, and
    // the reads skip that case (the same bits).
    bool delaysInRing[kGroups];
    // Rare events a stage found, one bit each (see kFix*), per lane.
    V8i fixA[kGroups], fixB[kGroups];
    // The outputs of the tick.
    V8f sOut[kGroups], hOut[kGroups];
};

// Bits of LaneState::fixA and fixB.
constexpr int32_t kFixLfo1Fold = 4;       // an LFO phase went below -256
constexpr int32_t kFixLfo2Fold = 8;
constexpr int32_t kFixControl = 16;       // a control tick
constexpr int32_t kFixAm1Wrap = 64;       // an oscillator phase left [0, 512)
constexpr int32_t kFixAm2Wrap = 128;
constexpr int32_t kFixWaveWrap = 256;
constexpr int32_t kFixKill = 512;         // the follower ended the voice
constexpr int32_t kFixIdle = 1024;        // the amplitude envelope is idle

// The patch-wide values of one tick.
struct LaneTick {
    float pe, peHigh, peLow;
    bool hornOn, saAlgo, coupled, stiff, stringInvert, xmOff, subOsc, noBend;
    int32_t hornSmMode;    // 0 cubic clip, 1 parabolic, 2 smoothed
    float bendPeriodRatio, bendPitchRatio, hornPitchRatio, masterPitchRatio;
    float amA, amB;
    const float* lfoTable1;
    const float* lfoTable2;
    int32_t lfoMode, oneShot1, oneShot2;
    float lfo1Increment, lfo2Increment;
    // The noise wave: type, table, shares, noise factor and level.
    float w;
    int32_t waveType;
    bool sineWave;         // type 0 with a wave (0 < w <= 0.92)
    const float* waveTable;
    float waveDirect, waveFiltered, waveNoise, noiseLevel, stringNoiseGain;
    float dc, g, wi;
    double dcKeep, dcTake; // the SA DC trackers' factors (the voices' own)
    // Parameter cells the tick reads.
    float noiseString, noiseHorn, lipsResonance, lipsBr, hornBr, hornXm;
    float lfo1ToNoiseHorn, lfo1ToAm2, lfo1ToLips, lfo1ToLfo2, env1ToLfo2;
    float lfo2ToNoiseString, lfo2ToLipsA, lfo2ToStringGain, lfo2ToXm2;
    float env1ToXm2, env1ToXm1, env1ToAm2, stringLp, stringHp, stringXm;
    int32_t ringMask;      // every ring's size minus 1 (one size per rate)
    int32_t runTick;       // the tick's index in its run
    uint32_t noiseState;   // the shared noise generator at the tick's start
};

// The two vector stages of a tick, for the first `lanes` lanes (an even
// number; a last group of fewer than eight is done for those lanes only):
// the first steps the envelopes, LFOs and bend glides; the second does the
// rest of the tick up to the outputs and the follower.
void voiceLaneStageASse2(LaneState& s, const LaneTick& t, int lanes);
void voiceLaneStageBSse2(LaneState& s, const LaneTick& t, int lanes);
void voiceLaneStageAAvx2(LaneState& s, const LaneTick& t, int lanes);
void voiceLaneStageBAvx2(LaneState& s, const LaneTick& t, int lanes);
