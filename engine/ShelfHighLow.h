// One shelving section of the output EQ: two one-pole stages, each adding
// its boosted low-pass (low shelf) or high-pass (high shelf) part to the
// signal, so the section applies its gain twice.
#pragma once

#include "Subnormal.h"

class ShelfHighLow {
public:
    virtual ~ShelfHighLow() = default;

    // Low shelf: each stage adds boost times the one-pole low-pass of its
    // input.
    float processLow(float x)
    {
        stage1 = flushSubnormal(stage1 + (x - stage1) * coef);
        x = x + boost * stage1;
        stage2 = flushSubnormal(stage2 + (x - stage2) * coef);
        return x + boost * stage2;
    }

    // High shelf: each stage adds boost times the one-pole high-pass of its
    // input, taken before the state moves.
    float processHigh(float x)
    {
        float h = x - stage1;
        stage1 = flushSubnormal(stage1 + h * coef);
        x = x + boost * h;
        h = x - stage2;
        stage2 = flushSubnormal(stage2 + h * coef);
        return x + boost * h;
    }

    void clear() { stage1 = stage2 = 0.f; }

    float stage1 = 0.f, stage2 = 0.f;
    float sampleRate = 44100.f; // the corners are computed for this rate
    float boost = 0.f;          // linear gain minus 1
    float coef = 0.f;           // 2 pi x corner / sampleRate
};
