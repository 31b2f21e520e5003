/*
 * Fills the five-segment table that the header's step() plays, and redirects the running envelope
 * on note events. configure must come first, because release and retrigger take their slopes from
 * segments it wrote. The two releases bypass load(), so they continue from the current value
 * instead of jumping to a segment start.
 */
#include "AdsrEnvelope.h"

#include <cmath>

namespace {

// ms * rate / 1000 rounded half up; anything not finite or not positive
// gives 0, and absurd lengths are held at 2^40 ticks.
int64_t ticksOf(float ms, float rate)
{
    double x = (double)ms * (double)rate / 1000.0 + 0.5;
    if (!(x >= 1.0))
        return 0;
    // The cap precedes the cast because converting an out-of-range double to int64_t is undefined.
    if (x > 1099511627776.0)
        return 1099511627776LL;
    return (int64_t)x;
}

int64_t atLeastOne(double n)
{
    if (!(n >= 1.0))
        return 1;
    if (n > 1099511627776.0)
        return 1099511627776LL;
    return (int64_t)n;
}

} // namespace

AdsrEnvelope::AdsrEnvelope()
    : count(0), increment(0.f), state(kIdle), value(0.f), peak(1.f)
{
    for (EnvSegment& s : segments)
        s = {0, 0.f, 0.f};
}

void AdsrEnvelope::configure(float attackMs, float decayMs, float sustain, float releaseMs, float rate, float start)
{
    int64_t a = ticksOf(attackMs, rate);
    int64_t d = ticksOf(decayMs, rate);
    int64_t r = ticksOf(releaseMs, rate);
    peak = 1.f;
    state = kAttack;
    if (a > 0) {
        segments[0] = {a, (1.f - start) / (float)a, start};
    } else {
        segments[0] = {0, 0.f, start};
        state = kDecay;
    }
    if (d > 0) {
        segments[1] = {d, (sustain - 1.f) / (float)d, 1.f};
    } else {
        segments[1] = {0, 0.f, 1.f};
        sustain = 1.f;
    }
    segments[2] = {kHold, 0.f, sustain};
    // A zero release has no slope; release() then ends in one tick.
    segments[3] = {r, r > 0 ? -1.f / (float)r : 0.f, 1.f};
    // Entering idle loads start, which removes any rounding residue left by the release steps.
    segments[4] = {kHold, 0.f, start};
    load();
}

void AdsrEnvelope::release()
{
    state = kRelease;
    float slope = segments[3].increment;
    // With a 1000-tick release the slope is -0.001, so a value of 0.5 takes 500 ticks.
    int64_t n = slope < 0.f ? atLeastOne(std::trunc(value / -slope + 0.5f)) : 1;
    count = n;
    increment = -value / (float)n;
}

void AdsrEnvelope::fastRelease(int64_t n)
{
    if (n < 1)
        n = 1;
    state = kRelease;
    segments[3].count = n;
    count = n;
    increment = -value / (float)n;
    // Stored too, so a later release() uses this slope until configure runs again.
    segments[3].increment = increment;
}

void AdsrEnvelope::retrigger()
{
    int64_t c = segments[0].count < 23 ? 23 : segments[0].count;
    float rise = peak - value;
    // Ticks left at the attack slope: peak 1, value 0.5 and c 64 give 32.
    float q = rise / (peak / (float)c);
    if (q >= 1.f) {
        int64_t n = atLeastOne(std::trunc(q));
        count = n;
        increment = rise / (float)n;
    } else {
        count = 0;
        increment = 0.f;
        value = peak;
    }
    if (increment < 0.f)
        increment = 0.f;
    state = kAttack;
}
