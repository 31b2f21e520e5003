// Soft clipper: x * 4.15 / (x^2 + 4.29) between -1.95 and 1.95, where it
// reaches exactly -1 and +1 with the curve continuous, and +-1 beyond.
#pragma once

inline float softClip(float x)
{
    if (x < -1.95f)
        return -1.f;
    if (x > 1.95f)
        return 1.f;
    return x * 4.15f / (x * x + 4.29f);
}

// The plain clamp to [-1, 1] of several voice signals.
inline float clampUnit(float x)
{
    return x < -1.f ? -1.f : (x > 1.f ? 1.f : x);
}
