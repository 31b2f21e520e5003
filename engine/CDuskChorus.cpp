/*
 * Renders the stereo chorus one sample at a time. Each tick takes a random draw and an LFO value,
 * adds the previous output pair as feedback, splits off the lows, writes four ring buffers, then
 * reads them back at moving delays. LFO values may be computed in blocks beforehand, but producing
 * them advances the counter, so each must go to one tick, in order. A rate change needs
 * updateSampleRate first and setDefault after it, because the LFO period is derived from the
 * stored rate.
 */
#include "CDuskChorus.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "BlockSines.h"
#include "cubicRingRead.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kSweepCoefPerHz = 56.548706f; // 2 pi x 9 Hz
constexpr float kLowCoefPerHz = 1463.9833f;   // 2 pi x 233 Hz
constexpr float kPeriodDivisor = 2.1777347e-5f;
constexpr float kTiny = 1e-15f;

// Cuts decaying feedback to exact zero long before it reaches slow denormal floats. NaN fails the
// comparison and passes through, so the finite check in tickWith still matters.
float zeroIfTiny(float x)
{
    return std::fabs(x) < kTiny ? 0.f : x;
}

// Leaves writeIndex one past the newest sample, so a delay of 1 means the sample just written. The
// mask wraps 16383 to 0 and relies on a power-of-two size.
void advance(CDuskChorus::ChorusLine& line, float x)
{
    line.samples[line.writeIndex] = x;
    line.writeIndex = (line.writeIndex + 1) & CDuskChorus::kLineMask;
}

// Reads d samples behind the position after the last write.
float readLine(const CDuskChorus::ChorusLine& line, float d)
{
    return cubicRingRead(line.samples, CDuskChorus::kLineMask, line.writeIndex - d);
}

} // namespace

CDuskChorus::CDuskChorus(UniformRandom* random)
    : line0(new ChorusLine), line1(new ChorusLine), line2(new ChorusLine), line3(new ChorusLine),
      lfo(new ChorusLfo), rng(random)
{
    delayScale = 2940.f;
    for (OnePole* p : {&sweepL, &sweepR, &lowL, &lowR}) {
        p->value = 0.f;
        p->sampleRate = 44100.f;
        p->coef = kSweepCoefPerHz / 44100.f;
    }
    lfoValue = 0.f;
    output[0] = output[1] = 0.f;
    minDelay = 4.0f;
    // Must follow delayScale: 0.02 * 2940 * 0.9 gives a delay1 of 52.92 samples, and delay2
    // becomes 41.16.
    setDefault();
}

CDuskChorus::~CDuskChorus() = default;

void CDuskChorus::updateSampleRate(unsigned int rate)
{
    // At 1000 Hz the low-pass coefficient is about 1.46; a one-pole of this form is stable only
    // below 2.
    if (rate < kMinRate)
        rate = kMinRate;
    if (rate > kMaxRate)
        rate = kMaxRate;
    const float r = (float)rate;
    lfo->phaseInc = kTwoPi / r;
    lfo->sampleRate = r;
    delayScale = (float)(int32_t)(r / 15.f);
    for (OnePole* p : {&sweepL, &sweepR, &lowL, &lowR})
        p->sampleRate = r;
    sweepL.coef = sweepR.coef = kSweepCoefPerHz / r;
    lowL.coef = lowR.coef = kLowCoefPerHz / r;
    minDelay = r / 11025.f;
    delay1 = delay * delayScale * 0.9f;
    delay2 = delay * delayScale * 0.7f;
}

void CDuskChorus::setDefault()
{
    lfo->rate = 4.0f;
    lfo->period = lfo->sampleRate / kPeriodDivisor;
    depth = 1.0f;
    delay = 0.02f;
    delay1 = delay * delayScale * 0.9f;
    delay2 = delay * delayScale * 0.7f;
    breath = 1.0f;
}

// The LFO counter, coefficients and delays stay, so the sweep continues in phase.
void CDuskChorus::clear()
{
    for (ChorusLine* l : {line0.get(), line1.get(), line2.get(), line3.get()}) {
        std::memset(l->samples, 0, sizeof(l->samples));
        l->writeIndex = 0;
    }
    sweepL.value = sweepR.value = lowL.value = lowR.value = 0.f;
    output[0] = output[1] = 0.f;
}

float CDuskChorus::nextLfo()
{
    float value;
    lfoAhead(&value, 1);
    return value;
}

void CDuskChorus::lfoAhead(float* values, int32_t n)
{
    // Pieces fit lfoPiece's fixed stack arrays: n = 150 runs as 64, 64 and 22.
    for (int32_t first = 0; first < n; first += kLfoPiece) {
        const int32_t m = n - first < kLfoPiece ? n - first : kLfoPiece;
        lfoPiece(values + first, m);
    }
}

void CDuskChorus::lfoPiece(float* values, int32_t m)
{
    // A main sine at rate Hz, a 0.14 Hz wander of its phase offset and a
    // 0.8 Hz (at rate 4) amplitude swing. The arguments come from the
    // counter alone; the sines of each stage are taken for the whole piece
    // at once.
    if (m <= 0)
        return;
    ChorusLfo& o = *lfo;
    float phi[kLfoPiece];
    double wander[kLfoPiece], swing[kLfoPiece], sinWander[kLfoPiece], sinSwing[kLfoPiece];
    for (int32_t i = 0; i < m; i++) {
        const float c = (float)o.counter;
        phi[i] = o.rate * c * o.phaseInc;
        wander[i] = (double)(o.phaseInc * c * 0.14f);
        // The rate enters twice, here and through phi, so the swing follows its square: 0.8 Hz at
        // rate 4, 0.2 Hz at rate 2.
        swing[i] = (double)(o.rate * 0.05f * phi[i]);
        o.counter++;
        if ((float)o.counter > o.period)
            o.counter = (int64_t)((float)o.counter - o.period);
    }
    BlockSines::approximate(wander, sinWander, m);
    BlockSines::approximate(swing, sinSwing, m);

    float amplitude[kLfoPiece];
    double offsetPhase[kLfoPiece], mainPhase[kLfoPiece], sinOffset[kLfoPiece], sinMain[kLfoPiece];
    for (int32_t i = 0; i < m; i++) {
        float a, b;
        // An argument beyond kLargest yields NaN, which never rounds alike, so long runs also end
        // up at std::sin.
        if (!BlockSines::roundsAlike(sinWander[i], a))
            a = (float)std::sin(wander[i]);
        if (!BlockSines::roundsAlike(sinSwing[i], b))
            b = (float)std::sin(swing[i]);
        // Maps the sine from [-1, 1] to an offset of 0 to 2 pi.
        const float h = (a * 0.5f + 0.5f) * kTwoPi;
        offsetPhase[i] = (double)(phi[i] * 0.33333f - h);
        mainPhase[i] = (double)phi[i];
        amplitude[i] = 0.2f * b + 0.8f;
    }
    BlockSines::approximate(offsetPhase, sinOffset, m);
    BlockSines::approximate(mainPhase, sinMain, m);
    for (int32_t i = 0; i < m; i++)
        if (!BlockSines::roundsAlike(0.5 * (sinOffset[i] + sinMain[i]) * amplitude[i], values[i]))
            values[i] = (float)(0.5 * (std::sin(offsetPhase[i]) + std::sin(mainPhase[i])) * amplitude[i]);
}

const float* CDuskChorus::tickWith(float L, float R, float u, float w)
{
    // Feedback of the last outputs.
    const float fL = zeroIfTiny(output[0] * 0.28f * depth);
    const float fR = zeroIfTiny(output[1] * 0.28f * depth);

    // The uniform draw u in [-0.5, 0.5): a tiny noise and the delay jitter.
    const float n = u * 1e-9f;
    const float xL = fL + (L + n);
    const float xR = fR + (R + n);

    lfoValue = w;

    // With breath 1, k lies in [0.5, 1.5); both channels share it.
    const float k = 1.f + breath * u;

    lowL.value = lowL.value + (xL - lowL.value) * lowL.coef;
    lowR.value = lowR.value + (xR - lowR.value) * lowR.coef;
    // The channels sweep in opposition: at an LFO value of 0.5 and k = 1, left aims for 1.5 *
    // delay1 and right for 0.5 * delay2. The one-pole smooths the jitter.
    sweepL.value = sweepL.value + ((lfoValue + 1.f) * delay1 * k - sweepL.value) * sweepL.coef;
    sweepR.value = sweepR.value + ((1.f - lfoValue) * delay2 * k - sweepR.value) * sweepR.coef;

    // Subtracting the freshly updated low-pass leaves the highs, so the filters must step first.
    advance(*line0, xL - lowL.value);
    advance(*line1, xR - lowR.value);
    // The feedback crosses here: line2 carries the right channel into the left output, line3 the
    // reverse.
    advance(*line2, fR);
    advance(*line3, fL);

    // The cross delays are longest when the LFO passes zero and shrink to minDelay at its
    // extremes.
    const float w2 = 1.f - lfoValue * lfoValue;
    const float t2 = readLine(*line2, 0.5f * delay1 * w2 + minDelay);
    const float t3 = readLine(*line3, 0.7f * delay2 * w2 + minDelay);
    const float t0 = readLine(*line0, sweepL.value + minDelay);
    const float t1 = readLine(*line1, sweepR.value + minDelay);

    float oL = 0.1f * xL + 0.5f * lowL.value + t0 + 0.1f * t2;
    float oR = 0.1f * xR + 0.5f * lowR.value + t1 + 0.1f * t3;
    // Checked before storing, since one bad value would otherwise stay in the filters and lines.
    if (!std::isfinite(oL) || !std::isfinite(oR)) {
        clear();
        oL = oR = 0.f;
    }
    output[0] = zeroIfTiny(oL);
    output[1] = zeroIfTiny(oR);
    return output;
}
