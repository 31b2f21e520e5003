// Forcing a float whose exponent bits are all zero (zero or subnormal) to 0,
// at the points of the signal path that would otherwise sink into the slow
// subnormal range. No global flush-to-zero mode is set anywhere.
#pragma once

#include <cstdint>
#include <cstring>

inline bool isZeroOrSubnormal(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof(bits));
    return (bits & 0x7F800000u) == 0u;
}

inline float flushSubnormal(float x)
{
    return isZeroOrSubnormal(x) ? 0.f : x;
}
