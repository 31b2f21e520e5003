// The string's pluck: a pulse one period long made of up to four linear
// segments (silence, rise to the peak, flat top, fall) followed by an end
// record at 0 that never ends. `remaining` counts the ticks of the whole
// pulse down; the string takes its excitation while it is above 0.
#pragma once

#include <cstdint>

#include "AdsrEnvelope.h"

class PluckEnvelope {
public:
    static constexpr int64_t kEnd = 2147483647;

    PluckEnvelope();

    // period: the note's period in ticks (truncated here). rnd: 1 - Pluck
    // rand * a uniform draw. symm, width, floorv: Pluck Symm, Width and
    // Floor; amp: the peak level.
    void build(double period, double rnd, float symm, float width, float floorv, float amp);

    // Returns the value before the step.
    float step()
    {
        float v = value;
        if (state == last) {
            // The end record holds 0 (its increment is 0) and never ends.
            remaining--;
            return v;
        }
        EnvSegment& s = segments[state];
        value += s.increment;
        if (--s.count == 0 && state < last) {
            state++;
            value = segments[state].start;
        }
        remaining--;
        return v;
    }

    int64_t remaining;
    int32_t state;
    float value;
    int32_t last;          // index of the end record
    EnvSegment segments[5];
};
