// One voice tick: envelopes, LFOs, noise and wave excitation, the lip-driven
// horn, the plucked string, the outputs and the end of the tick. Filter
// set-ups and delay targets are renewed on one tick in 21 (the control
// tick) and held in between.
#include <cmath>

#include "CVoice.h"
#include "FloatCompare.h"
#include "HornSaturation.h"
#include "NoiseWave.h"
#include "Subnormal.h"
#include "VoiceOscillators.h"
#include "Wavetables.h"
#include "softClip.h"

using namespace ParamIds;

namespace {

constexpr float kFloatMin = 1.1754944e-38f;

inline float flushSmall(float x)
{
    return magnitudeAtMost(x, kFloatMin) ? 0.f : x;
}

} // namespace

inline float CVoice::stepLfo1(const Params& p)
{
    const float* table = p.lfoTable1 ? p.lfoTable1 : g_sin_lfo;
    int32_t mode = p.lfoMode;
    int32_t oneShot = (mode == 1 || mode == 2) ? (table == g_sqr_lfo ? 255 : 128) : 0;
    float raw = stepLfoPhase(lfo1Phase, lfo1RateMod * p.lfo1Increment, table, oneShot);
    if (mode == 1)
        return -raw;
    if (mode == 5) {
        lfo1Raw = raw;
        return (raw + lfo2Raw) / 2.f;
    }
    return raw;
}

inline float CVoice::stepLfo2(const Params& p, float lfo1, float env)
{
    const float* table = p.lfoTable2 ? p.lfoTable2 : g_sin_lfo;
    int32_t mode = p.lfoMode;
    int32_t oneShot = (mode == 3 || mode == 4) ? (table == g_sqr_lfo ? 255 : 128) : 0;
    float mul = 2.f + 2.f * p[kLfo1ToLfo2] * lfo1 - 2.f * p[kEnv1ToLfo2] * env;
    float raw = stepLfoPhase(lfo2Phase, mul * p.lfo2Increment, table, oneShot);
    if (mode == 3)
        return -raw;
    if (mode == 5) {
        lfo2Raw = raw;
        return (raw + lfo1Raw) / 2.f;
    }
    return raw;
}

// The control-rate work of a tick (one tick in 21): the noise band-pass,
// the loop high-pass, both delay targets, the stiffness all-pass and the
// LFO1 rate multiplier of the next ticks. env, lfo1, lfo2 and bendP are the
// values of this tick.
void CVoice::controlTick(const Params& p, float env, float lfo1, float lfo2, float bendP, bool legato)
{
    noiseFilter.setC2(p[kNoiseBw] * p[kNoiseBw]);
    loopHighpass.setC0(0.004f * (p[kStringHp] * p[kStringHp]));
    stringHpOn = p[kStringHp] > 0.01f;

    // Horn delay target.
    const double mod = 1.0 - 0.04 * p[kLfo1ToHornPitch] * lfo1;
    if (!legato) {
        hornLine.delay = bendP * hornPeriod * p.hornPeriodRatio * mod;
        hornLine.ratio = 1.0;
    } else {
        hornLine.delay = hornPeriod;
        hornLine.ratio = bendP * p.hornPeriodRatio * mod;
    }

    lfo1RateMod = 2.f + 2.f * p[kLfo2ToLfo1] * lfo2 - 2.f * p[kEnv1ToLfo1] * env;

    // String delay target: the string's previous output shortens its own
    // delay (String SM); SA algo adds 2.8 samples at 44.1 kHz.
    double dd = bendP * (1.0 + 0.01 * p[kLfo2ToStringPitch] * lfo2) * (1.0 - std::fabs(0.01 * p[kStringSm] * lastString))
        * stringPeriod * p.stringPeriodRatio;
    if (p[kSaAlgo] > 0.5f)
        dd += 2.8 * rateRatio;
    float d = (float)dd;
    if (p[kStringStiffness] > 0.001f) {
        if (normFreq < 1e-34f)
            normFreq = 1e-34f;
        const float nf = normFreq;
        stiffness = 0.001f * p[kStringStiffness] + 0.999f * stiffness;
        const float s = 0.99f * stiffness * stiffness;
        d = d - s / nf;
        allpassCoef = (1.f - 3.9f * nf * s) / (1.f + 3.9f * nf * s);
    }
    if (!legato) {
        stringLine.delay = d;
        stringLine.ratio = 1.0;
    } else {
        stringLine.delay = stringPeriod;
        stringLine.ratio = d / stringPeriod;
    }
    coupleDelay = 1.5f * d;

    noiseFilter.setC0(noiseKeyFactor * 0.9f * (p[kNoiseFreq] * p[kNoiseFreq]) * (1.f - 2.f * p[kLfo1ToNoiseFreq] * lfo1));
}

uint32_t CVoice::render(float* stringSum, float* hornSum)
{
    const Params& p = *params;

    // A voice the follower marked ends without output.
    if (kill) {
        if (ampEnv.getState() != AdsrEnvelope::kIdle) {
            ampEnv.fastRelease((int64_t)(0.01f * hostRate));
            flags |= kFastRelease;
        }
        flags |= kFinished;
        endedByFollower = true;
        return flags;
    }

    // The tick's switches.
    const float pe = p[kLipsPe];
    const float peHigh = isAbove(pe, 0.5f) ? 2.f * (pe - 0.5f) : 0.f;
    const float peLow = !isAtLeast(pe, 0.5f) ? 2.f * pe : 0.f;
    const bool hornOn = isNonZero(p[kHornGain]) || isNonZero(p[kHornXm]);
    const bool legato = isLegato(p);
    const bool control = controlCounter == 0;
    // Switches read once per tick (the parameter block does not change
    // during a tick).
    const bool saAlgo = isAbove(p[kSaAlgo], 0.5f);
    const bool coupled = isAbove(p[kStringCp], 0.5f);

    // Envelopes: the amplitude clamped, the lip envelope as it is.
    float env = ampEnv.step();
    if (env > 1.f)
        env = 1.f;
    else if (!(env >= 1e-7f))
        env = 0.f;
    const float lip = lipEnv.step();

    // LFO1 and the bend on the periods.
    const float lfo1 = stepLfo1(p);
    const bool noBend = isAbove(p.bendPeriodRatio, 0.99999f) && !isAtLeast(p.bendPeriodRatio, 1.00001f);
    float bendP = bendPeriodGlide.glide(p.bendPeriodRatio);
    if (noBend)
        bendP = 1.f;

    // LFO2 (its rate follows LFO1 and the envelope of this tick).
    const float lfo2 = stepLfo2(p, lfo1, env);
    lfo2Value = lfo2;

    // The bend on the frequencies and the AM boost.
    float bendF = bendPitchGlide.glide(p.bendPitchRatio);
    if (noBend)
        bendF = 1.f;
    const bool amBoost = isAtLeast(p[kLipsMoreAm], 0.5f);
    const float amA = amBoost ? p.am1Ratio : 1.f;
    const float amB = amBoost ? p.am2Ratio : 1.f;

    // lastString needs no flush here: it is only ever 0 or the loop's x,
    // which is already flushed.

    // The control-rate work of the tick needs nothing of what follows, so
    // it is done here at once, before both lines are read.
    const bool stiff = isAbove(p[kStringStiffness], 0.001f);
    if (control)
        controlTick(p, env, lfo1, lfo2, bendP, legato);

    // The taps of the horn and of the string, read together.
    float hornTap = 0.f, x;
    if (hornOn)
        readAtPair(hornLine.ring(), hornLine.writeIndex, hornLine.tapDelay(legato), stringLine.ring(),
                   stringLine.writeIndex, stringLine.tapDelay(legato), stringLine.mask, hornTap, x);
    else
        x = stringLine.tap(legato);

    // Noise-wave oscillator.
    const float w = p.waveToNoise;
    const int type = noiseWaveTypeOf(w);
    const NoiseWaveType& wt = kNoiseWaveTypes[type];
    float wave = 0.f;
    if (type == 0) {
        if (isAbove(w, 0.f) && !isAbove(w, 0.92f)) {
            wave = sinf((float)halfWaveCounter * halfWaveStep * bendF) * w * 1.0869565f * 0.4f;
            if (++halfWaveCounter > halfWavePeriod)
                halfWaveCounter = 0;
        }
    } else {
        const float rate = bendF * amStep * p.masterPitchRatio;
        int32_t i;
        wave = readTable(wt.table, wavePhase, i);
        if (type == 3)
            wave *= rampLevel;
        advancePhase(wavePhase, i, type == 3 ? rate * 0.5f : rate);
    }

    // Noise and its mix with the wave.
    float n = (float)noise->next() / 16384.f * noiseFilter.getNoiseGain();
    // Without a wave (+0) both its shares are +0.
    const bool noWave = floatBits(wave) == 0;
    float direct = type == kNoiseWaveClipped ? 0.93f * softClip(1.6f * wave) : (noWave ? 0.f : wt.direct * wave);
    float filtered = noWave ? 0.f : wt.filtered * wave;
    if (type != 0)
        n *= wt.noise;
    const bool lowWave = !isAbove(w, 0.92f);
    filtered += (lowWave ? 0.4f * (1.f - w) : 0.4f) * n;
    const float bp = noiseFilter.process(filtered);
    const float noiseMix = noiseVelocity * direct + noiseVelocity * bp;

    // The string: coupled second read (its first read is above).
    float g = 1.f;
    if (coupled) {
        const float lp = coupleLowpass.lowpass(x, coupleCutoff);
        const float c = stringLine.readAt(legato ? coupleGlide.smooth(coupleDelay) : coupleDelay);
        x = (lp + c) * 0.46f;
        g = 2.f;
    }

    // Inversion, stiffness all-pass.
    x = flushSubnormal(x);
    if (isAbove(p[kStringWi], 0.5f))
        x = -x;
    if (stiff) {
        const float t = -x;
        x = allpassState - allpassCoef * t;
        // Flushed so that a silent loop never leaves the state decaying
        // through subnormals.
        allpassState = flushSubnormal(t + allpassCoef * x);
    }

    // String low-pass and its dry mix.
    if (stringLpOn) {
        const float dry = x;
        const float c = legato ? stringLpGlide.smooth(stringLpCoef) : stringLpCoef;
        const float y = x + c * (x - stringLpState);
        stringLpState = flushSubnormal(y);
        x = p[kStringLp] * dry + (1.f - p[kStringLp]) * y;
    }

    // Clamp, output DC tracker.
    x = magnitudeAtMost(x, kFloatMin) ? 0.f : clampUnit(x);
    // Without the DC tracker x is already 0 or at least the smallest normal
    // float here; stringLoss is flushed where the note sets it.
    if (saAlgo) {
        stringOutDc = dcTracker.keep * stringOutDc + dcTracker.take * x;
        x = flushSubnormal((float)(x - stringOutDc));
    }

    // The horn: its read (above), low-pass, saturation and lip feedback.
    float hs = 0.f, fb1 = 0.f, fb2 = 0.f, am1 = 0.f, am2 = 0.f;
    if (hornOn) {
        const float inc = bendF * p.hornPitchRatio * amStep;
        // The oscillators' values drive the lips only above Lips PE 0.5
        // (am1 is scaled by peHigh, am2 is added only there); below it
        // only their phases move on.
        int32_t i1 = (int32_t)amPhase1, i2 = (int32_t)amPhase2;
        if (isAbove(pe, 0.5f)) {
            am1 = readTable(g_sine_table, amPhase1, i1);
            am2 = readTable(g_sine_table, amPhase2, i2);
        }
        advancePhase(amPhase1, i1, am1Detune * inc * amA);
        advancePhase(amPhase2, i2, (1.f + 0.08f * p[kLfo1ToAm2] * lfo1) * (1.f + 0.01f * p[kEnv1ToAm2] * env) * inc * am2Detune * amB);

        float h = flushSubnormal(hornTap);
        if (hornLpOn) {
            float c = legato ? hornLpGlide.smooth(hornLpCoef) : hornLpCoef;
            h = flushSmall(h + c * (h - hornLpState));
            hornLpState = h;
        }
        hs = hornSaturate(p[kHornSm], h, hornSaturator, hornSmoothState, hornSmoothK);
        const float a = lipBias + 0.42f;
        const float b = 0.58f - lipBias;
        fb1 = (b * p[kLipsBr] * (1.f - lfo1 * p[kLfo1ToLips]) + a) * hs;
        fb2 = (b * p[kHornBr] + a) * hs;
    }

    // Lip clamp.
    float fb2c = 0.f, lips = 0.f;
    if (hornOn) {
        const float fb1c = clampUnit(fb1);
        fb2c = clampUnit(fb2);
        lips = isAbove(peLow, 0.5f) ? softClip((peLow + 1.f) * 2.5f * fb1c) : fb1c;
    }

    // Horn excitation and write.
    float hornOut = 0.f;
    if (hornOn) {
        const float lipA = lfo2Value * -0.4f * p[kLfo2ToLipsA];
        const float wi = isAbove(p[kHornWi], 0.5f) ? -1.f : 1.f;
        float drive = lip;
        if (isAbove(pe, 0.5f))
            drive = (p[kLipsResonance] + lipKeyTrack) * lip + am2;
        drive = drive * (am1 * env * peHigh * 0.004f + fb2c + lipA);
        const float noiseHorn = p[kNoiseHorn] * noiseMix * (1.f - lfo1 * p[kLfo1ToNoiseHorn]);
        float in = (lipA + 1.f) * noiseHorn + (env * p[kEnv1ToXm1] + 1.f) * stringToHorn + drive + wi * lips;
        if (saAlgo) {
            hornDc = dcTracker.keep * hornDc + dcTracker.take * in;
            in = (float)((in - hornDc) + 0.5 * env);
        }
        hornLine.write(in);
        hornOut = flushSubnormal(hornLevel * hs);
        // Without cross-modulation (and with a finite horn) the term is 0:
        // its products and its clip are left out.
        if (isNonZero(p[kHornXm]) || !isFiniteBits(hs)) {
            float xs =
                flushSubnormal(p[kHornXm] * hs * (lfo2Value * p[kLfo2ToXm2] + 1.f) * (env * p[kEnv1ToXm2] + 1.f));
            hornToString = !isNonZero(xs) ? 0.f : flushSubnormal(softClip(xs));
        } else {
            hornToString = 0.f;
        }
    } else {
        hornToString = 0.f;
    }

    // The string loop: gain, pluck and noise excitation, line input.
    float gain;
    if (!isAtLeast(halfFreq, 52.f))
        gain = stringLoss + 0.000001f;
    else
        gain = coupled ? stringLoss + 0.1f : stringLoss + 0.00002f;
    float fb = gain * x;
    const float lfoS = lfo2Value * p[kLfo2ToNoiseString] + 1.f;
    lastString = x;
    float pl = flushSubnormal(pluckEnv.step());
    if (stringHpOn) {
        if (!isAtLeast(p[kHornXm], 0.01f)) {
            if (pl > 0.f)
                pl *= 1.001f - p[kStringHp];
        } else {
            fb = flushSubnormal(loopHighpass.process(flushSubnormal(fb)));
        }
    }
    const float dc = isAbove(p[kStringDc], 0.5f) ? 0.1f : 0.001f;
    // The noise fed into the string, needed only while the pluck lasts or
    // LFO2 drives the string's noise hard.
    const bool plucking = pluckEnv.remaining > 0, hardNoise = lfoS > 1.8f;
    const float stringNoise = plucking || hardNoise ? (lowWave ? 3.f : 1.2f) * noiseMix * p[kNoiseString] : 0.f;
    if (plucking)
        fb = stringNoise * lfoS + pl + fb;
    if (hardNoise)
        fb = fb + (1.f - lfoS) * stringNoise;
    float in = hornToString + fb - dc;
    if (saAlgo) {
        stringDc = dcTracker.keep * stringDc + dcTracker.take * in;
        in = (float)(in - stringDc);
    }
    stringLine.write(in);

    // Outputs and the string-to-horn term of the next tick.
    float sOut = 2.f * x * env * (1.f - p[kLfo2ToStringGain] * lfo2Value) * g;
    float hOut = 2.f * hornOut * env;
    stringToHorn = flushSubnormal(-x * p[kStringXm]);

    // Sub-oscillator.
    if (p.subOscOn > 0) {
        const float s = (float)sin((double)((float)subOscCounter * subOscStep * (2.f * halfFreq))) * env * 0.91f;
        if (++subOscCounter > subOscPeriod)
            subOscCounter = 0;
        sOut = 0.789f * sOut + s;
        hOut = 0.789f * hOut + s;
    }

    *stringSum += sOut;
    *hornSum += hOut;

    // End of tick: the follower, the control counter, the finished flag.
    const int32_t state = ampEnv.getState();
    if (state > AdsrEnvelope::kDecay) {
        const float m = std::fabs(sOut + hOut);
        follower = (follower - m) * 0.99934f + m;
        if (follower < 1e-5f) {
            follower = 0.f;
            kill = true;
        }
    }
    if (++controlCounter >= kControlPeriod)
        controlCounter = 0;
    if (legatoVoiceActive)
        *legatoVoiceActive = state != AdsrEnvelope::kIdle;
    if (state == AdsrEnvelope::kIdle)
        flags |= kFinished;
    return flags;
}

