// libFuzzer target: the expression evaluator on any text. Each line is one
// evaluation with the same evaluator, so assignments of earlier lines feed
// later ones, as a skin's CONSTANTS and attributes do.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "KetCalc.h"
#include "truncSat.h"

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

volatile int32_t sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back(0);
    KetCalc calc;
    size_t start = 0;
    while (start <= size) {
        size_t end = start;
        while (end < size && text[end] != '\n' && text[end] != 0)
            ++end;
        std::vector<char> line(text.begin() + static_cast<std::ptrdiff_t>(start),
                               text.begin() + static_cast<std::ptrdiff_t>(end));
        line.push_back(0);

        const double untouched = -7.25;
        double v = untouched;
        int pos = 0;
        if (calc.evaluate(line.data(), &pos, &v)) {
            check(pos >= 0 && static_cast<size_t>(pos) < line.size());
            sink = truncToInt(v);
        } else {
            check(v == untouched);
        }
        // The same line read as a plain expression at every precedence.
        for (int min : {-1, 0, 15, 19}) {
            int p = 0;
            double w = untouched;
            if (calc.expr_eval(line.data(), &p, &w, min))
                check(p >= 0 && static_cast<size_t>(p) < line.size());
            else
                check(w == untouched);
        }
        start = end + 1;
    }
    return 0;
}
