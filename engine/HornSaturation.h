// The horn's saturation stage, chosen by Horn SM: a cubic clip below 0.3,
// the parabolic saturator from 0.3, and from 0.6 a smoothing average with a
// soft knee (k is the per-note factor 0.001^(1 / (46 halfFreq))).
#pragma once

#include <cmath>

#include "FloatCompare.h"
#include "Subnormal.h"
#include "parabsat.h"

inline float hornSaturate(float mode, float h, const parabsat& sat, float& smoothState, double k)
{
    if (!isAtLeast(mode, 0.3f))
        return std::fabs(h) < 1.f ? h - h * h * h / 3.f : (h > 0.f ? 2.f / 3.f : -2.f / 3.f);
    if (!isAtLeast(mode, 0.6f))
        return sat.process(h);
    float y = flushSubnormal((float)((double)(h + smoothState) * k / 2.0));
    smoothState = y;
    if (y == 0.f)
        return 0.f;
    if (std::fabs(y) > 0.3f)
        return 0.9f * y - 0.1f * y * y * y;
    return 0.8f * y;
}
