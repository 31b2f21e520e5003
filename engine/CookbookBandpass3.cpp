#include "CookbookBandpass3.h"

#include <cmath>

#include "RateHeld.h"

void CookbookBandpass3::init()
{
    clear();
    clearCoefficients();
    c0 = c1 = c2 = 0.f;
    sampleRate = 44100.f;
    recompute(); // with all controls 0: w = 0.01 pi, alpha = sin w
}

void CookbookBandpass3::setSamplerate(float rate)
{
    if (rate == sampleRate)
        return;
    sampleRate = rate;
    recompute();
}

void CookbookBandpass3::setC0(float v)
{
    if (!std::isfinite(v))
        return;
    v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
    if (v == c0)
        return;
    c0 = v;
    recompute();
}

void CookbookBandpass3::setC1(float v)
{
    if (!std::isfinite(v) || v == c1)
        return;
    c1 = v;
    recompute();
}

void CookbookBandpass3::setC2(float v)
{
    if (!std::isfinite(v) || v == c2)
        return;
    c2 = v;
    recompute();
}

void CookbookBandpass3::recompute()
{
    // The bandwidth terms are kept at 0 or above: a negative one would give
    // a negative alpha and an unstable loop. Controls of 0 and above are
    // used as they stand.
    double bwFactor = (c2 < 0.f ? 0.0 : (double)c2) + 0.01;
    double bwDivisor = (c1 < 0.f ? 0.0 : (double)c1) + 0.01;
    const double tuned = (0.9 * c0 + 0.01) * M_PI;
    const double held = RateHeld::ratio(sampleRate, RateHeld::kTunedVoiceRate);
    const double w = tuned * held;
    sinw = (float)sin(w);
    cosw = (float)cos(w);
    double a = sin(w) * bwFactor / bwDivisor;
    noiseGain = 1.f;
    if (held != 1.0) {
        // The band's width in octaves between its -3 dB points at the tuned
        // rate, kept at this rate around the same centre in Hz.
        const double ln2 = 0.6931471805599453;
        const double aTuned = sin(tuned) * bwFactor / bwDivisor;
        const double octaves = 2.0 / ln2 * std::asinh(aTuned / sin(tuned)) * sin(tuned) / tuned;
        a = sin(w) * std::sinh(0.5 * ln2 * octaves * w / sin(w));
        noiseGain = (float)std::sqrt(1.0 / held);
    }
    alpha = (float)a;
    a0 = 1.f + alpha;
    b0 = alpha / a0;
    b1 = 0.f;
    b2 = -alpha / a0;
    a1 = -2.f * cosw / a0;
    a2 = (1.f - alpha) / a0;
}
