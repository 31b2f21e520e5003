// Three one-pole 43 Hz high-pass stages in a row, in double precision.
// The coefficient is recomputed every 64 frames (CPlectrane's output clock).
#pragma once

#include <cmath>

struct HighpassChain {
    static constexpr double kCornerHz = 43.0;
    static constexpr double kMinCoef = 0.000226757369614;

    double coef = 0.0;
    double stage[3] = {0.0, 0.0, 0.0};
    double rate = 44100.0;

    // A new rate clears the coefficient and the states: until the next
    // update (64 frames on) the chain passes nothing.
    void setRate(double newRate)
    {
        rate = newRate > 16000.0 ? newRate : 16000.0;
        coef = 0.0;
        stage[0] = stage[1] = stage[2] = 0.0;
    }

    void updateCoefficient()
    {
        coef = exp(kCornerHz / rate * -(double)6.2831855f);
        if (coef < kMinCoef)
            coef = kMinCoef;
    }

    float process(float x)
    {
        for (int k = 0; k < 3; k++) {
            stage[k] = (stage[k] - x) * coef + x; // one-pole low-pass
            x = (float)(x - stage[k]);            // its high-pass output
        }
        return x;
    }
};
