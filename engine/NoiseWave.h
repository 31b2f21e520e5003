// The noise-wave oscillator's types (Add Wave to Noise above 0.92) and how
// each type splits the wave into a direct and a band-passed part and scales
// the noise. Type 0 (values up to 0.92) is the half-frequency sine.
#pragma once

#include "FloatCompare.h"
#include "Wavetables.h"

struct NoiseWaveType {
    float upTo;          // highest Add Wave to Noise value of the type
    const float* table;  // wavetable of types 1 to 5
    float direct;        // share of the wave added unfiltered
    float filtered;      // share of the wave band-passed with the noise
    float noise;         // factor on the noise
};

// Type 2's direct part is 0.93 * softClip(1.6 * wave) instead of a share.
constexpr int kNoiseWaveClipped = 2;

inline constexpr NoiseWaveType kNoiseWaveTypes[6] = {
    {0.92f, nullptr, 0.5f, 0.5f, 1.f},
    {0.936f, g_tri_lfo, 1.f, 0.f, 0.0001f},
    {0.952f, g_sin_lfo, 0.f, 0.f, 0.0001f},
    {0.968f, g_ramp_up_lfo, 0.2f, 0.8f, 0.f},
    {0.984f, g_tri_lfo, 0.5f, 0.5f, 0.5f},
    {1.f, g_sin_lfo, 1.f, 0.f, 0.5f},
};

// Type of a value: 0 up to 0.92 and above 1.0 (there the wave is 0 beyond
// 1.0 and at or below 0), else 1 to 5.
inline int noiseWaveTypeOf(float w)
{
    if (!(isAbove(w, 0.92f) && !isAbove(w, 1.f)))
        return 0;
    int k = 1;
    while (w > kNoiseWaveTypes[k].upTo)
        k++;
    return k;
}
