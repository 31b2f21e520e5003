// The evaluator of the numeric expressions in skin, wizard and preset files:
// decimal numbers, named constants, the binary operators * / + - | & $ with
// fixed precedences, unary minus, groups and assignments (name = expression)
// that define or redefine a constant. Every value is a double.
//
// A group's ")" is not consumed: like any character that cannot continue an
// expression it ends every enclosing level, so "(3+4)*2" is 7. Stored skins,
// wizard files and presets are written against exactly this arithmetic.
#pragma once

#include <cstdint>

#include "GrowArray.h"

class KetCalc {
public:
    // Longest constant name.
    static constexpr int kMaxName = 62;
    // Deepest nesting of unary minus and groups.
    static constexpr int kMaxDepth = 256;

    // Evaluates text from *pos (an assignment or an expression). True on
    // success, with the value in *result and the index after the expression
    // in *pos; *result is left alone on failure.
    bool evaluate(const char* text, int* pos, double* result);

    // Reads one expression whose operators all bind more tightly than
    // minPrecedence, from *pos. On success the value goes to *result, the
    // index of the first character not used to *pos.
    bool expr_eval(const char* text, int* pos, double* result, int minPrecedence);

    // The value of a defined constant; false when the name is not defined.
    bool get_identifier_value(const char* name, double* value) const;

    static uint8_t hash8(const char* name);

private:
    struct Constant {
        uint8_t hash;
        char name[kMaxName + 1];
        double value;
    };

    bool expr_eval(const char* text, int* pos, double* result, int minPrecedence, int depth);
    // Index of the first constant of that name, or -1.
    int32_t find(const char* name) const;

    GrowArray<Constant> constants{32, 1, 16};
};
