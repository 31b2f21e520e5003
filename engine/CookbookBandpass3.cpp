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
    double w = (0.9 * c0 + 0.01) * M_PI * RateHeld::ratio(sampleRate, RateHeld::kNoiseVoiceRate);
    sinw = (float)sin(w);
    cosw = (float)cos(w);
    alpha = (float)(sin(w) * bwFactor / bwDivisor);
    a0 = 1.f + alpha;
    b0 = alpha / a0;
    b1 = 0.f;
    b2 = -alpha / a0;
    a1 = -2.f * cosw / a0;
    a2 = (1.f - alpha) / a0;
}
