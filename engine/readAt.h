// The voices' delay-line read: 4-point cubic (Catmull-Rom) interpolation in
// a power-of-two float ring at a position formed in double precision, the
// formula evaluated in double precision in this order of operations. (The
// body EQ and the chorus read at single-precision positions with their own
// order of operations: cubicRingRead.h.)
#pragma once

#include <cmath>
#include <cstdint>

// Reads d samples behind writeIndex in a ring of mask + 1 floats (mask + 1 a
// power of two). Every index is masked, so a delay longer than the ring
// reads a wrapped position. A non-finite or absurd d (beyond +-1e9 samples)
// reads at the write position instead of converting out of range.
inline float readAt(const float* ring, int32_t mask, int32_t writeIndex, double d)
{
    double x = writeIndex - d;
    if (x < 0.0)
        x += mask + 1;
    if (!(std::fabs(x) < 1e9))
        x = writeIndex;
    int32_t i = (int32_t)x;
    double t = x - i;
    double ym1, y0, y1, y2;
    if ((uint32_t)(i - 1) <= (uint32_t)(mask - 3)) {
        // The four points lie inside the ring: no masking needed.
        const float* q = ring + (i - 1);
        ym1 = q[0];
        y0 = q[1];
        y1 = q[2];
        y2 = q[3];
    } else {
        ym1 = ring[(i - 1) & mask];
        y0 = ring[i & mask];
        y1 = ring[(i + 1) & mask];
        y2 = ring[(i + 2) & mask];
    }
    return (float)(y0 + t * (0.5 * (y1 - ym1)
        + t * (ym1 - 2.5 * y0 + 2.0 * y1 - 0.5 * y2
        + t * (1.5 * (y0 - y1) + 0.5 * (y2 - ym1)))));
}
