/*
 * Turns the pluck settings into the list of segments that step() walks through. build() works in
 * thousandths of the period, converts each share to whole ticks, leaves out empty segments and
 * closes the list with an end record. The constructor writes end records only, so an envelope that
 * was never built yields 0.
 */
#include "PluckEnvelope.h"

#include <cmath>

namespace {

// Per-mille values and periods are held within these bounds so that the
// integer arithmetic below never overflows, whatever the settings.
constexpr double kMaxPermille = 1e6;
constexpr double kMaxPeriod = 1e7;

int64_t roundHalfUp(double x)
{
    // The negated comparison is also true for NaN, which therefore takes the lower bound instead
    // of reaching the integer cast.
    if (!(x > -kMaxPermille))
        return (int64_t)-kMaxPermille;
    if (x > kMaxPermille)
        return (int64_t)kMaxPermille;
    return (int64_t)std::floor(x + 0.5);
}

int64_t truncBounded(double x)
{
    if (!(x > -kMaxPermille))
        return (int64_t)-kMaxPermille;
    if (x > kMaxPermille)
        return (int64_t)kMaxPermille;
    return (int64_t)x;
}

} // namespace

PluckEnvelope::PluckEnvelope() : remaining(0), state(0), value(0.f), last(0)
{
    for (EnvSegment& s : segments)
        s = {kEnd, 0.f, 0.f};
}

void PluckEnvelope::build(double period, double rnd, float symm, float width, float floorv, float amp)
{
    int64_t p = (period > 0.0 && period < kMaxPeriod) ? (int64_t)period : (period >= kMaxPeriod ? (int64_t)kMaxPeriod : 0);
    int64_t sym = roundHalfUp(rnd * symm * 500.0);
    int64_t wid = roundHalfUp(width * 500.0);
    int64_t hw = wid / 2;
    // The flat top is centred on sym, so its centre may not lie closer to the start than half its
    // width.
    if (sym < hw)
        sym = hw;
    // With rnd * floorv below 0.01 this exceeds 1, and the truncated rise can outgrow sym - hw;
    // the slightly negative delay then counts as 0 ticks below.
    double fl = 1.01 - rnd * floorv;
    int64_t rise = truncBounded((double)(sym - hw) * fl);
    int64_t permille[4] = {
        (sym - hw) - rise,                              // delay
        rise,                                           // rise
        wid,                                            // hold
        truncBounded(fl * (double)(1000 - hw - sym)),   // fall
    };
    int64_t counts[4];
    remaining = 0;
    for (int k = 0; k < 4; k++) {
        // Adding 500 rounds to the nearest tick: 250 per mille of 200 ticks is 50500 / 1000 = 50.
        int64_t c = (permille[k] * p + 500) / 1000;
        counts[k] = c < 0 ? 0 : c;
        remaining += counts[k];
    }
    int n = 0;
    if (counts[0] > 0)
        segments[n++] = {counts[0], 0.f, 0.f};
    if (counts[1] > 0)
        segments[n++] = {counts[1], amp / (float)counts[1], 0.f};
    if (counts[2] > 0)
        segments[n++] = {counts[2], 0.f, amp};
    if (counts[3] > 0)
        segments[n++] = {counts[3], -amp / (float)counts[3], amp};
    segments[n] = {kEnd, 0.f, 0.f};
    last = n;
    state = 0;
    value = segments[0].start;
}
