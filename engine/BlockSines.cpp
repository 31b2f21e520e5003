// Vectors cross only inlined helpers, so their calling convention does
// not matter.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#include "BlockSines.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace BlockSines {

namespace {

constexpr double kOneOverPi = 0.3183098861837907;
// pi split in two: the first part has 33 significant bits, so k times it
// is exact for |k| < 2^20, which kLargest keeps; the second part is the
// rest of pi to double precision.
constexpr double kPiHigh = 0x1.921fb544p+1;
constexpr double kPiLow = 1.2154201013012384e-10;
// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to the
// nearest integer, which then sits in the low bits of the sum.
constexpr double kRoundingShift = 6755399441055744.0;

// Taylor coefficients of sin, (-1)^k / (2k+1)! for k = 1..9. On
// |r| <= pi/2 the first omitted term is below 3e-16.
constexpr double kSin[] = {-1.0 / 6.0,
                           1.0 / 120.0,
                           -1.0 / 5040.0,
                           1.0 / 362880.0,
                           -1.0 / 39916800.0,
                           1.0 / 6227020800.0,
                           -1.0 / 1307674368000.0,
                           1.0 / 355687428096000.0,
                           -1.0 / 121645100408832000.0};

// Vectors of doubles in the compiler's vector types and masks of their
// bits: two lanes (one SSE2 register) on every x86-64 processor, four
// (one AVX2 register) where the processor has AVX2. Both give the same
// results: the same operations, none contracted into a multiply-add.
typedef double Doubles2 __attribute__((vector_size(16)));
typedef unsigned long long Masks2 __attribute__((vector_size(16)));
typedef double Doubles4 __attribute__((vector_size(32)));
typedef unsigned long long Masks4 __attribute__((vector_size(32)));

template <typename M, typename D>
__attribute__((always_inline)) inline M bitsOf(D d)
{
    M m;
    std::memcpy(&m, &d, sizeof m);
    return m;
}

// The sine on |r| <= pi/2, Horner's rule written out so each coefficient is
// a constant operand.
template <typename D>
__attribute__((always_inline)) inline D sinPoly(D r)
{
    const D z = r * r;
    const D p =
        ((((((((kSin[8] * z + kSin[7]) * z + kSin[6]) * z + kSin[5]) * z + kSin[4]) * z + kSin[3]) * z + kSin[2]) *
              z +
          kSin[1]) *
             z +
         kSin[0]);
    return r + r * z * p;
}

template <typename D, typename M>
__attribute__((always_inline)) inline D sines(D v)
{
    // sin(k pi + r) = (-1)^k sin(r).
    const D shifted = v * kOneOverPi + kRoundingShift;
    const D k = shifted - kRoundingShift;
    const D r = (v - k * kPiHigh) - k * kPiLow;
    const M sign = bitsOf<M>(shifted) << 63;
    const M value = bitsOf<M>(sinPoly(r)) ^ sign;
    const M inRange = (M)(v <= kLargest) & (M)(v >= -kLargest);
    const M nan = bitsOf<M>(std::numeric_limits<double>::quiet_NaN() + D{});
    return bitsOf<D>((value & inRange) | (nan & ~inRange));
}

template <typename D, typename M>
__attribute__((always_inline)) inline void approximateIn(const double* x, double* s, int32_t n)
{
    constexpr int32_t kWidth = (int32_t)(sizeof(D) / sizeof(double));
    int32_t i = 0;
    for (; i + kWidth <= n; i += kWidth) {
        D v;
        std::memcpy(&v, x + i, sizeof v);
        const D result = sines<D, M>(v);
        std::memcpy(s + i, &result, sizeof result);
    }
    for (; i < n; i++) {
        const Doubles2 v = {x[i], 0.0};
        s[i] = sines<Doubles2, Masks2>(v)[0];
    }
}

void approximateSse2(const double* x, double* s, int32_t n)
{
    approximateIn<Doubles2, Masks2>(x, s, n);
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
__attribute__((target("avx2"))) void approximateAvx2(const double* x, double* s, int32_t n)
{
    approximateIn<Doubles4, Masks4>(x, s, n);
}

using Approximation = void (*)(const double*, double*, int32_t);
const Approximation g_approximate = __builtin_cpu_supports("avx2") ? approximateAvx2 : approximateSse2;
#else
const auto g_approximate = approximateSse2;
#endif

} // namespace

void approximate(const double* x, double* s, int32_t n)
{
    g_approximate(x, s, n);
}

} // namespace BlockSines
