/*
 * Feeds a list of constants to the expression evaluator, where the assigned names stay for
 * expressions evaluated later. The text is cut into items, each item is made into an assignment if
 * it has none, and the last good value is carried along to number the bare names.
 */
#include "SkinConstants.h"

#include "KetCalc.h"
#include "MessageBox.h"
#include "truncSat.h"

#include <cstdio>
#include <cstring>

namespace {

bool endsItem(char c)
{
    return c == ',' || c == '\r' || c == '\n' || c == 0;
}

bool separates(char c)
{
    return c == ',' || c == '\r' || c == '\n' || c == ' ' || c == '\t';
}

} // namespace

void readConstants(const char* text, KetCalc& calc)
{
    if (!text)
        return;
    // For "A, B = 5, C" this gives A 1, B 5 and C 6; a failing item leaves it unchanged.
    double lastValue = 0;
    const char* p = text;
    while (*p) {
        const char* start = p;
        while (!endsItem(*p))
            ++p;
        const size_t length = static_cast<size_t>(p - start);
        // Blanks are skipped only between items, so "A = 3" stays whole.
        while (*p && separates(*p))
            ++p;
        if (length == 0)
            continue;
        // The item, or the assignment formed for a bare name: the name, " = "
        // and at most 11 characters of the number.
        char formed[kMaxConstantsItem + 16];
        const int shown = static_cast<int>(length < kMaxConstantsItem ? length : kMaxConstantsItem);
        if (length > kMaxConstantsItem) {
            snprintf(formed, sizeof formed, "%.*s", shown, start);
            MessageBox(0, "Expression parser error", formed, 0);
            continue;
        }
        if (std::memchr(start, '=', length))
            snprintf(formed, sizeof formed, "%.*s", shown, start);
        else
            snprintf(formed, sizeof formed, "%.*s = %d", shown, start, truncToInt(lastValue + 1.0));
        int pos = 0;
        double value = 0;
        if (calc.evaluate(formed, &pos, &value))
            lastValue = value;
        else
            MessageBox(0, "Expression parser error", formed, 0);
    }
}
