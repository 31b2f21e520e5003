// Float-to-int conversion toward zero that is defined for every input:
// NaN gives 0 and values beyond the int32 range saturate. For in-range
// values the result is exactly that of a C cast, so every parameter value
// that a cast would handle keeps its meaning, while NaN, infinities and huge
// values from preset files or hosts never reach undefined behaviour.
//
// The one such conversion of the project: the engine uses it for parameter
// values, the editor for every integer it takes from an evaluated skin,
// wizard or preset value (the evaluator's bit operators, pixel positions,
// tags, counts, parameter indices).
#pragma once

#include <cstdint>
#include <limits>

namespace truncsat_detail {
template <typename T>
constexpr int32_t truncToInt(T x)
{
    if (x != x) // NaN
        return 0;
    if (x >= T(2147483648.0))
        return std::numeric_limits<int32_t>::max();
    if (x <= T(-2147483648.0))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}
} // namespace truncsat_detail

constexpr int32_t truncToInt(float x) { return truncsat_detail::truncToInt(x); }
constexpr int32_t truncToInt(double x) { return truncsat_detail::truncToInt(x); }
