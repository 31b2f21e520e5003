// Voice set-up and note life cycle: rate set-up, note start and continue,
// release, fast release, pitch, tuning and the per-note coefficients.
#include "CVoice.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "Subnormal.h"
#include "VoiceTuning.h"

using namespace ParamIds;

namespace {

float sq(float x) { return x * x; }

int clampMidi(int v) { return v < 0 ? 0 : (v > 127 ? 127 : v); }

// Truncated cents of a tuning value; values from a broken preset are held
// within ten octaves so that the conversion stays defined.
int64_t centsOf(float c)
{
    if (!(c > -12000.f))
        return -12000;
    if (c > 12000.f)
        return 12000;
    return (int64_t)c;
}

// True when no float of the ring is infinite or not a number (exponent bits
// all set): a scan of the bits that the compiler can vectorise.
bool ringIsFinite(const float* ring, int32_t size)
{
    uint32_t bad = 0;
    for (int32_t i = 0; i < size; i++) {
        uint32_t w;
        memcpy(&w, &ring[i], sizeof(w));
        bad |= (w & 0x7F800000u) == 0x7F800000u;
    }
    return bad == 0;
}

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

CVoice::CVoice()
{
    hornLine.glide.setup(44100.f, 35.f, 0.f);
    stringLine.glide.setup(44100.f, 35.f, 0.f);
}

void CVoice::initialize(double rate, const VoiceContext& ctx)
{
    params = ctx.params;
    noise = ctx.noise;
    random = ctx.random;
    legatoVoiceActive = ctx.legatoVoiceActive;
    voiceRate = (float)rate;
    hostRate = voiceRate * 0.5f;
    rateRatio = hostRate / 44100.f;
    subOscStep = 6.28319f / (2.f * hostRate);
    dcTracker = RateHeld::DcTracker::at(rate, RateHeld::kTunedVoiceRate);
    flags = kFinished;

    noiseFilter.init();
    noiseFilter.setSamplerate(voiceRate);
    noiseFilter.setC0(0.4f);
    noiseFilter.setC1(0.4f);
    noiseFilter.setC2(0.4f);
    loopHighpass.init();
    loopHighpass.setSamplerate(voiceRate);
    loopHighpass.setC0(0.1f);
    loopHighpass.setC1(0.5f);

    stringToHorn = hornToString = lipBias = lastString = 0.f;
    controlCounter = 0;
    lfo2Value = 0.f;
    lfo1RateMod = 0.f;
    note = 0;
    lipKeyTrack = am1Detune = am2Detune = 0.f;
    hornLpOn = stringLpOn = stringHpOn = false;
    noiseVelocity = noiseKeyFactor = 0.f;
    hornLevel = 1.f;
    halfWaveCounter = subOscCounter = 0;
    halfWavePeriod = 0;

    bendPitchGlide.setup(voiceRate, 99.f, 1.f);
    hornLpGlide.setup(voiceRate, 33.f, 0.f);
    stringLpGlide.setup(voiceRate, 33.f, 0.f);
    bendPeriodGlide.setup(voiceRate, 99.f, 1.f);
    coupleLowpass.setup(voiceRate, 295.f, 0.f);
    coupleGlide.setup(voiceRate, 40.f, 0.f);

    lipStart = 0.f;
    normFreq = 0.f;
    kill = false;
    endedByFollower = false;
    follower = 0.9f;
    hornPeriod = 0.0;

    ampEnv.configure(40.f, 40.f, 1.f, 40.f, voiceRate, 0.f);
    lipEnv.configure(40.f, 40.f, 1.f, 40.f, voiceRate, 0.f);

    hornLine.setRate(rate);
    stringLine.setRate(rate);
    hornLine.glide.setup((float)(int64_t)voiceRate, 35.f, 0.f);
    stringLine.glide.setup((float)(int64_t)voiceRate, 35.f, 0.f);

    coupleDelay = 1.f;
    stiffness = params ? (*params)[92] : 0.f;
    lfo1Raw = lfo2Raw = 0.f;
    wavePhase = 0.f;
    rampLevel = 1.f;
}

// Frequency, periods and the rate-floored values of a note.
void CVoice::setPitch(int n)
{
    const Params& p = *params;
    int transpose = p[kOctaveTranspose] > 0.5f ? 12 : 0;
    double rate = 2.0 * hostRate;
    double f = 440.0 * pow(2.0, (n - 69 - transpose) / 12.0);
    period = rate / f;
    fc = (float)(f < 20.0 ? 20.0 : f);
    ratec = (float)(rate < 8000.0 ? 8000.0 : rate);
    halfFreq = fc / 2.f;
    normFreq = fc / ratec;
    amStep = 256.f * fc / ratec;
}

// Every state the render carries from one tick to the next.
bool CVoice::stateIsFinite() const
{
    return allFinite({hornLine.glide.getValue(), stringLine.glide.getValue(), hornLine.delay, stringLine.delay,
                      hornLine.ratio, stringLine.ratio, amPhase1, amPhase2, hornLpState, hornSmoothState,
                      stringLpState, lastString, coupleDelay, stiffness, allpassCoef, allpassState, stringToHorn,
                      hornToString, wavePhase, lfo1Phase, lfo2Phase, lfo1RateMod, lfo2Value, lfo1Raw, lfo2Raw,
                      bendPitchGlide.getValue(), hornLpGlide.getValue(), stringLpGlide.getValue(),
                      bendPeriodGlide.getValue(), coupleGlide.getValue(), coupleLowpass.getValue(), hornDc,
                      stringDc, stringOutDc, follower, ampEnv.getValue(), ampEnv.getIncrement(), lipEnv.getValue(),
                      lipEnv.getIncrement(), pluckEnv.value}) &&
           noiseFilter.stateIsFinite() && loopHighpass.stateIsFinite() &&
           ringIsFinite(hornLine.ring(), hornLine.size()) && ringIsFinite(stringLine.ring(), stringLine.size());
}

// Back to the state of a freshly rated voice, including the states that a
// new rate keeps (LFO phases, filter and DC tracker states).
void CVoice::clearState()
{
    VoiceContext ctx;
    ctx.params = params;
    ctx.noise = noise;
    ctx.random = random;
    ctx.legatoVoiceActive = legatoVoiceActive;
    initialize(voiceRate, ctx); // also zeroes both filters' states
    amPhase1 = amPhase2 = 0.f;
    hornLpState = hornSmoothState = stringLpState = 0.f;
    allpassCoef = allpassState = 0.f;
    lfo1Phase = lfo2Phase = 0.f;
    hornDc = stringDc = stringOutDc = 0.0;
    pluckEnv = PluckEnvelope();
}

void CVoice::on_note_on(int noteIn, int velocity, bool retrigger)
{
    const Params& p = *params;
    // One extreme value (automation, a damaged chunk) may have left a state
    // infinite or not a number, which the feedback loops would keep for
    // good: such a voice starts again from a clean state.
    if (!stateIsFinite())
        clearState();
    int n = clampMidi(noteIn);
    float vel = clampMidi(velocity) / 127.f;
    float vel2 = vel * vel;
    bool legato = isLegato(p);

    follower = 0.9f;
    kill = false;
    controlCounter = 0;
    hornSaturator.set(1.2f, 1.f / 4.8f, 2.4f);

    float entryLevel = ampEnv.getValue();
    setPitch(n);
    note = (uint8_t)n;
    halfWaveStep = halfFreq * 6.28319f / ratec;
    halfWavePeriod = (int64_t)(ratec / halfFreq);

    lipStart = ampEnv.getState() == AdsrEnvelope::kIdle ? 0.f : ampEnv.getValue();

    // A voice that the follower ended restarts even while its envelope is
    // still high: continuing it would leave a string-only patch silent.
    bool restart = retrigger && (entryLevel < 0.01f || endedByFollower);
    endedByFollower = false;
    if (!restart) {
        int s = ampEnv.getState();
        if (s == AdsrEnvelope::kRelease || s == AdsrEnvelope::kIdle)
            ampEnv.retrigger();
        lipEnv.configure(2000.f * sq(p[kLipsA]), 0.f, 1.f, 2000.f * sq(p[kLipsR]), 2.f * hostRate, lipStart);
    } else {
        lipStart = 0.f;
        ampEnv.configure(2000.f * sq(p[kEnvA]), 8000.f * sq(p[kEnvD]), p[kEnvS], 2000.f * sq(p[kEnvR]), ratec, 0.f);
        lipEnv.configure(2000.f * sq(p[kLipsA]), 0.f, 1.f, 2000.f * sq(p[kLipsR]), ratec, 0.f);
        lipBias = 0.559f * p[kLipsVelo] * vel2 - 2.f * p[kLipsBr];
        if (!legato) {
            hornLine.clear();
            lfo2Value = 0.f;
        }
        buildPluck(vel);
        if (!legato) {
            stringLine.clear();
            hornLpState = 0.f;
            stringLpState = 0.f;
        }
        lfo1Phase = lfo2Phase = wavePhase = 0.f;
        noiseVelocity = vel2 * p[kNoiseVelo] + (1.f - p[kNoiseVelo]);
    }
    setNoteValues(n, vel);
    flags = 0;
}

// Tuning, periods and every per-note coefficient (both start paths).
void CVoice::setNoteValues(int n, float vel)
{
    const Params& p = *params;
    float vel2 = vel * vel;

    int k = n - kVoiceTuningFirstNote;
    int64_t hornCents = 0, stringCents = 0;
    if (k >= 0 && k < kVoiceTuningCount) {
        hornCents = centsOf(hornNoteCents[k] - 100.f * (p[ParamIds::kHornTuningFirst + k] - 0.5f));
        stringCents = centsOf(stringNoteCents[k] - 100.f * (p[ParamIds::kStringTuningFirst + k] - 0.5f));
    }
    if (p.hornFixedNote != 0.f)
        hornPeriod = ratec / (440.0 * pow(2.0, (p.hornFixedNote - 69.0) / 12.0));
    else
        hornPeriod = period / pow(2.0, hornCents / 1200.0);
    stringPeriod = period / pow(2.0, stringCents / 1200.0);

    int d = n - 69;
    lipKeyTrack = d / 127.f * (2.f * p[kLipsKtk] - 1.f);
    hornLevel = 1.f + d * (12.f * p[kHornKtk] - 5.f) / 127.f;
    float t = (float)(0.4 + 0.516 * atan(4.0 * (n - 39) / 127.0));
    am1Detune = (1.f - t) * p.am1Ratio + t;
    am2Detune = (1.f - t) * p.am2Ratio + t;

    // Horn low-pass. The polynomial's coefficient keeps its pole inside the
    // unit circle only between -1 and 0; at host rates below about 10.5 kHz
    // it is held at the nearest stable value. Its constant term lowers the
    // cutoff by a fixed fraction of the rate, which above a voice rate of
    // 384 kHz would silence low horn notes: there the pole it gives at 384
    // kHz is carried over to the rate (RateHeld.h).
    float x = ((1.f - p[kLipsVelo]) + 0.3f + 0.7f * p[kLipsVelo] * vel2) * p[kHornLp] * 10.f + 1.f;
    double cutoff = fc * pow(2.0, x) + (90.0 * n + 1620.0) / 127.0;
    cutoff = cutoff < 10.0 ? 10.0 : (cutoff > 20000.0 ? 20000.0 : cutoff);
    if (!std::isfinite(cutoff))
        cutoff = 20000.0;
    constexpr double kHeldFrom = RateHeld::kHornLowpassVoiceRate;
    const double tunedRate = ratec > kHeldFrom ? kHeldFrom : (double)ratec;
    double w = cutoff / tunedRate;
    double c = 17.076923 * pow(w, 5) - 41.47669 * pow(w, 4) + 40.74493 * pow(w, 3)
        - 21.503861 * w * w + 6.3398526 * w - 1.0000809;
    c = c < -0.9999999 ? -0.9999999 : (c > 0.0 ? 0.0 : c);
    if (ratec > kHeldFrom) {
        c = -RateHeld::pole(-c, ratec, kHeldFrom);
        c = c < -0.9999999 ? -0.9999999 : c;
    }
    hornLpCoef = (float)c;
    hornLpOn = p[kHornLp] < 0.9f;

    // String loss: rings 10 / g seconds to -60 dB.
    double g = pow(261.6255653006 / fc, 2.0 * p[kStringKtk] - 1.0);
    // Flushed here once rather than on every tick.
    stringLoss = flushSubnormal((float)pow(0.001, period * g / (10.0 * ratec)));

    // String low-pass.
    double sc = pow(2.0, 6.0 * p[kStringLp] + 1.0) * fc - 90.0;
    double omega = 2.0 * M_PI * (sc > 20000.0 ? 20000.0 : sc);
    double b = 2.0 - cos(omega / ratec);
    stringLpCoef = (float)(sqrt(b * b - 1.0) - b);
    stringLpOn = p[kStringLp] < 0.99f;

    // Noise key tracking.
    float kt = (n - 71) * 2.8f / 127.f + 0.4f;
    kt = kt < 0.01f ? 0.01f : (kt > 0.99f ? 0.99f : kt);
    float nk = 2.f * p[kNoiseKtk] - 1.f;
    if (nk > 0.f)
        noiseKeyFactor = (1.f - nk) + kt * nk;
    else if (nk < 0.f)
        noiseKeyFactor = (nk + 1.f) - (1.f - kt) * nk;
    else
        noiseKeyFactor = 1.f;

    stiffness = p[kStringStiffness];

    float h = halfFreq;
    if (h < 220.f)
        rampLevel = 1.f;
    else if (h <= 7040.f)
        rampLevel = 1.6e-8f * h * h - 0.0002623f * h + 1.0571f;
    else
        rampLevel = 0.f;

    // Values of the render that depend only on the note.
    hornSmoothK = pow(0.001, 1.0 / (23.0 * 2.0 * halfFreq));
    // The coupled string's one-pole low-pass stays stable while cutoff times
    // the frequency term is below 2; at host rates below about 11.5 kHz the
    // cutoff is held where that product is 1.5.
    float cc = 2.f * halfFreq + 1400.f;
    coupleCutoff = cc > 7350.f ? 7350.f : cc;
    float rph = coupleLowpass.getRadPerHz();
    if (rph > 0.f && coupleCutoff * rph > 1.5f)
        coupleCutoff = 1.5f / rph;
    float twoR = 2.f * hostRate;
    subOscPeriod = (int64_t)(twoR / (2.f * halfFreq));
}

void CVoice::buildPluck(float vel)
{
    const Params& p = *params;
    double r = random ? random->unit() : 0.0;
    double rnd = 1.0 - p[kPluckRand] * r;
    float amp = ((1.f - p[kPluckVelo]) + p[kPluckVelo] * vel * vel) * p[kPluckGain];
    pluckEnv.build(period, rnd, p[kPluckSymm], p[kPluckWidth], p[kPluckFloor], amp);
}

void CVoice::on_note_off()
{
    if (isLegato(*params)) {
        if (ampEnv.getState() != AdsrEnvelope::kIdle)
            ampEnv.release();
        if (lipEnv.getState() != AdsrEnvelope::kIdle)
            lipEnv.release();
    } else {
        ampEnv.release();
        lipEnv.release();
    }
}

void CVoice::on_fast_release(float rate)
{
    // A rate below 100 (or not a number) still releases in one tick; an
    // absurd one is held at 2^40 ticks.
    float n = rate / 100.f;
    ampEnv.fastRelease(n >= 1.f ? (n < 1099511627776.f ? (int64_t)n : 1099511627776LL) : 1);
    flags |= kFastRelease;
}

// A voice the plug-in drops from its list while it may still sound (a
// legato note-on drops the listed poly voices, leaving legato frees voice
// 0) ends as the follower ends one: its envelope fades in 5 ms, it is
// finished, and the next note on it restarts rather than continues it.
void CVoice::end()
{
    if (ampEnv.getState() != AdsrEnvelope::kIdle) {
        ampEnv.fastRelease((int64_t)(0.01f * hostRate));
        flags |= kFastRelease;
    }
    follower = 0.f;
    kill = true;
    endedByFollower = true;
    flags |= kFinished;
}
