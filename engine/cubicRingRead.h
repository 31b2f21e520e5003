// The 4-point cubic read of a power-of-two float ring at a single-precision
// position, as the chorus and the body EQ use it: a negative position gets
// the ring size added once, every index is masked (so positions past the end
// wrap), and the interpolation is evaluated in double precision in this
// order of operations.
#pragma once

#include <cstdint>

inline float cubicRingRead(const float* ring, int32_t mask, float p)
{
    if (p < 0.f)
        p += (float)(mask + 1);
    // Positions beyond the ring wrap through the masks; a non-finite or
    // absurd one (only from a broken delay) reads slot 0 rather than
    // converting out of range.
    if (!(p > -1e9f && p < 1e9f))
        p = 0.f;
    const int32_t i = (int32_t)p;
    const double f = p - i;
    const double ym1 = ring[(i - 1) & mask], y0 = ring[i & mask];
    const double y1 = ring[(i + 1) & mask], y2 = ring[(i + 2) & mask];
    return (float)(((((y0 - y1) * 3 - ym1 + y2) * 0.5 * f + (2 * y1 + ym1 - 0.5 * (5 * y0 + y2))) * f +
                    0.5 * (y1 - ym1)) * f +
                   y0);
}
