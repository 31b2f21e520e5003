// Sines of a block of arguments at once, for the output chain's slow LFOs
// (the chorus sweep and the body EQ's wobble), whose arguments do not depend
// on the signal and can be worked out ahead.
//
// `approximate` reduces each argument by pi in two steps and evaluates a
// Taylor polynomial on the half period, with no branch, so the compiler
// can run the loop over several arguments at once. Its results are within
// about 1e-15 of the true sine; a library sine is within a few units in the
// last place of it. A caller that rounds an expression of sines to float
// takes the approximate value only where `roundsAlike` shows that every
// double within kSlack of it rounds to the same float, and otherwise works
// the expression out again with std::sin. So the floats it produces are the
// ones the plain scalar expression gives, bit for bit, and std::sin runs for
// about one value in a thousand.
#pragma once

#include <cstdint>

namespace BlockSines {

// How far an approximate expression may be from the one worked out with
// std::sin. It covers the approximation, the library's own error (even a
// sine reduced with a 66-bit pi, up to kLargest), and the rounding of the
// few operations after the sines.
constexpr double kSlack = 0x1p-36;

// Arguments beyond this size, or not finite, give NaN (which no float
// rounds alike, so the caller takes std::sin).
constexpr double kLargest = 1.5e6;

// s[i] = the sine of x[i], for i < n.
void approximate(const double* x, double* s, int32_t n);

// Whether every double within kSlack of y rounds to the same float; if so,
// f is that float.
inline bool roundsAlike(double y, float& f)
{
    const float low = (float)(y - kSlack), high = (float)(y + kSlack);
    f = low;
    return low == high;
}

} // namespace BlockSines
