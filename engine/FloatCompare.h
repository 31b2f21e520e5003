// Comparisons of a float with a constant, made on the float's bit pattern
// in the integer unit. The voice tick tests some twenty switches and ranges
// per tick, and its floating-point units are what limits its speed; these
// take the tests off them and give what the plain comparisons give.
//
// Read as a signed integer, the bits of a float that is not a number (NaN)
// order like the values wherever one side is at least +0: every negative
// value, -0 included, reads as a negative integer. The functions that say
// "any v but NaN" are meant for values that are never NaN (the parameter
// cells, which take a non-finite value as 0, and the per-note values).
#pragma once

#include <cstdint>
#include <cstring>

inline int32_t floatBits(float v)
{
    int32_t b;
    std::memcpy(&b, &v, sizeof(b));
    return b;
}

// v > c, for a constant c >= 0 and any v but NaN.
inline bool isAbove(float v, float c)
{
    return floatBits(v) > floatBits(c);
}

// v >= c, for a constant c > 0 and any v but NaN.
inline bool isAtLeast(float v, float c)
{
    return floatBits(v) >= floatBits(c);
}

// v != 0 (+0 and -0 both count as 0); true for NaN, as the plain
// comparison.
inline bool isNonZero(float v)
{
    return (floatBits(v) & 0x7FFFFFFF) != 0;
}

// |v| <= c, for a constant c >= 0; false for NaN, as the plain comparison.
inline bool magnitudeAtMost(float v, float c)
{
    return (floatBits(v) & 0x7FFFFFFF) <= floatBits(c);
}

// Whether v is finite (neither infinite nor NaN).
inline bool isFiniteBits(float v)
{
    return (floatBits(v) & 0x7F800000) != 0x7F800000;
}
