// The small per-tick steps of the voice's oscillators and LFOs.
#pragma once

#include <cmath>
#include <cstdint>

#include "FloatCompare.h"

// Linear read of a 258-entry wavetable at a phase of 0 or more.
inline float readTable(const float* table, float phase, int32_t& i)
{
    i = (int32_t)phase;
    int32_t j = i & 255;
    return table[j] + (phase - (float)i) * (table[j + 1] - table[j]);
}

// Puts a phase that left its normal range (non-finite, negative, or far
// beyond one cycle after extreme settings) back into [0, 256).
inline float wrapPhaseSlow(float phase)
{
    if (!std::isfinite(phase))
        return 0.f;
    phase = std::fmod(phase, 256.f);
    return phase < 0.f ? phase + 256.f : phase;
}

// Forward oscillator advance: minus one cycle when the integer phase read
// this tick was beyond 255; anything still outside the range wraps.
inline void advancePhase(float& phase, int32_t i, float inc)
{
    phase += inc;
    if (i > 255)
        phase -= 256.f;
    // The range test on the bits: -0 falls outside it and keeps its value
    // in wrapPhaseSlow, NaN falls outside as in the plain comparison.
    if ((uint32_t)floatBits(phase) >= (uint32_t)floatBits(512.f))
        phase = wrapPhaseSlow(phase);
}

// LFO increments are held to one cycle per tick either way (a NaN gives 0),
// so that a phase can never run away.
inline float boundLfoIncrement(float inc)
{
    if (magnitudeAtMost(inc, 256.f))
        return inc;
    return inc > 256.f ? 256.f : (inc < -256.f ? -256.f : 0.f);
}

// One LFO step: reads the table at the phase and advances it. A phase below
// 0 reads entry 0 with its negative fraction and runs on downwards; it is
// folded by whole cycles, which keeps that fraction, so it stays bounded.
// A one-shot LFO (oneShotLen > 0) whose integer phase has reached the
// length gives 0 and stops.
inline float stepLfoPhase(float& phase, float inc, const float* table, int32_t oneShotLen)
{
    int32_t i = (int32_t)phase;
    if (oneShotLen > 0 && i >= oneShotLen)
        return 0.f;
    float t = phase - (float)i;
    int32_t j = (uint32_t)i < 256u ? i : 0;
    float raw = table[j] + t * (table[j + 1] - table[j]);
    phase += boundLfoIncrement(inc) - (i > 255 ? 256.f : 0.f);
    if (phase <= -256.f)
        phase = std::fmod(phase, 256.f);
    return raw;
}
