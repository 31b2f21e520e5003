// Truncation of an evaluator result to a 32-bit integer. Expressions in skin,
// wizard and preset files can give any double (huge, infinite, NaN), and a
// plain cast of such a value is undefined behaviour. Every place that needs
// an integer from an evaluated value (the evaluator's bit operators, pixel
// positions, tags, counts, parameter indices) goes through this one helper:
// it truncates toward zero, saturates at the ends of the int32 range and
// maps NaN to 0.
#pragma once

#include <cstdint>

#include "truncSat.h"

// The engine's saturating truncation, under the name the editor uses.
constexpr int32_t truncToInt32(double v)
{
    return truncToInt(v);
}
