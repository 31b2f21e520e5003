#include "CookbookHighpass.h"

#include <cmath>

#include "RateHeld.h"

void CookbookHighpass::init()
{
    clear();
    clearCoefficients();
    c0 = c1 = 0.f;
    sampleRate = 44100.f;
    recompute(); // w = 0.001 pi, alpha = sin w / 0.0023
}

void CookbookHighpass::setSamplerate(float rate)
{
    if (rate == sampleRate)
        return;
    sampleRate = rate;
    recompute();
}

void CookbookHighpass::setC0(float v)
{
    if (!std::isfinite(v) || v == c0)
        return;
    c0 = v;
    recompute();
}

void CookbookHighpass::setC1(float v)
{
    if (!std::isfinite(v) || v == c1)
        return;
    c1 = v;
    recompute();
}

void CookbookHighpass::recompute()
{
    // Only controls from 0 to 1 (cutoff) and from 0 up (resonance) keep the
    // angle inside (0, pi) and alpha positive, that is the filter stable;
    // values outside are used at the nearest end of those ranges.
    double cut = c0 < 0.f ? 0.0 : (c0 > 1.f ? 1.0 : (double)c0);
    double res = c1 < 0.f ? 0.0 : (double)c1;
    double w = (0.99 * cut + 0.001) * M_PI * RateHeld::ratio(sampleRate, RateHeld::kTunedVoiceRate);
    cosw = (float)cos(w);
    alpha = (float)(sin(w) / ((res + 0.001) * 2.3));
    a0 = 1.f + alpha;
    b0 = (1.f + cosw) / (2.f * a0);
    b1 = -(1.f + cosw) / a0;
    b2 = b0;
    a1 = -2.f * cosw / a0;
    a2 = (1.f - alpha) / a0;
}
