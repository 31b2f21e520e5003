// The voices' delay-line read: 4-point cubic (Catmull-Rom) interpolation in
// a power-of-two float ring at a position formed in double precision, the
// formula evaluated in double precision in this order of operations. (The
// body EQ and the chorus read at single-precision positions with their own
// order of operations: cubicRingRead.h.)
#pragma once

#include <cmath>
#include <cstdint>

namespace readat_detail {

// The read position d samples behind writeIndex: the index of the point
// before the fraction, and the fraction t. A non-finite or absurd d (beyond
// +-1e9 samples) reads at the write position instead of converting out of
// range.
//
// A delay longer than the ring plus the write index leaves the position
// negative after the ring size is added once; truncated toward zero, its
// fraction t is then negative and the cubic extrapolates before its first
// point. Down to t = -0.5 that stays within gain 1 at every frequency, but
// below it the gain at the Nyquist frequency is |1 - 6t^2 + 4t^3| (up to 9),
// and a string loop reading there grows without bound. Only there the read
// moves to the segment the position lies in (one point earlier, t + 1);
// every read with t >= -0.5 is unchanged.
inline int32_t position(int32_t mask, int32_t writeIndex, double d, double& t)
{
    double x = writeIndex - d;
    if (x < 0.0)
        x += mask + 1;
    if (!(std::fabs(x) < 1e9))
        x = writeIndex;
    int32_t i = (int32_t)x;
    t = x - i;
    if (t < -0.5) {
        i -= 1;
        t += 1.0;
    }
    return i;
}

// The four points i - 1 .. i + 2, every index masked.
inline void points(const float* ring, int32_t mask, int32_t i, float y[4])
{
    if ((uint32_t)(i - 1) <= (uint32_t)(mask - 3)) {
        // All four lie inside the ring: no masking needed.
        const float* q = ring + (i - 1);
        y[0] = q[0];
        y[1] = q[1];
        y[2] = q[2];
        y[3] = q[3];
    } else {
        y[0] = ring[(i - 1) & mask];
        y[1] = ring[i & mask];
        y[2] = ring[(i + 1) & mask];
        y[3] = ring[(i + 2) & mask];
    }
}

// The interpolation formula, for a double or for a vector of doubles (each
// lane computes exactly what the scalar formula computes). Always inlined
// and with the result written through a reference: the lane renderers
// instantiate it once per instruction set, with vectors wider than the
// base instruction set passes in registers.
#if defined(__GNUC__)
#define TESSARINE_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define TESSARINE_ALWAYS_INLINE inline
#endif
template <typename T>
TESSARINE_ALWAYS_INLINE void catmullRomInto(T& r, const T& t, const T& ym1, const T& y0, const T& y1, const T& y2)
{
    r = y0 + t * (0.5 * (y1 - ym1)
        + t * (ym1 - 2.5 * y0 + 2.0 * y1 - 0.5 * y2
        + t * (1.5 * (y0 - y1) + 0.5 * (y2 - ym1))));
}

template <typename T>
TESSARINE_ALWAYS_INLINE T catmullRom(const T& t, const T& ym1, const T& y0, const T& y1, const T& y2)
{
    T r;
    catmullRomInto(r, t, ym1, y0, y1, y2);
    return r;
}

#if defined(__GNUC__)
#define TESSARINE_READ_PAIR 1
typedef double Pair __attribute__((vector_size(16)));
#endif

} // namespace readat_detail

// Reads d samples behind writeIndex in a ring of mask + 1 floats (mask + 1 a
// power of two). Every index is masked, so a delay longer than the ring
// reads a wrapped position.
inline float readAt(const float* ring, int32_t mask, int32_t writeIndex, double d)
{
    using namespace readat_detail;
    double t;
    float y[4];
    points(ring, mask, position(mask, writeIndex, d, t), y);
    return (float)catmullRom<double>(t, y[0], y[1], y[2], y[3]);
}

// Two reads at once (two rings, or one ring twice), each giving exactly
// what readAt gives.
inline void readAtPair(const float* ringA, int32_t writeA, double dA, const float* ringB, int32_t writeB, double dB,
                       int32_t mask, float& a, float& b)
{
#if TESSARINE_READ_PAIR
    using namespace readat_detail;
    double tA, tB;
    float ya[4], yb[4];
    points(ringA, mask, position(mask, writeA, dA, tA), ya);
    points(ringB, mask, position(mask, writeB, dB, tB), yb);
    const Pair r = catmullRom<Pair>(Pair{tA, tB}, Pair{ya[0], yb[0]}, Pair{ya[1], yb[1]}, Pair{ya[2], yb[2]},
                                    Pair{ya[3], yb[3]});
    a = (float)r[0];
    b = (float)r[1];
#else
    a = readAt(ringA, mask, writeA, dA);
    b = readAt(ringB, mask, writeB, dB);
#endif
}
