// A second-order section in direct form I, single precision: the five
// coefficients (already divided by a0) and the state that the cookbook
// filters share. The filters compute the coefficients; this steps them.
#pragma once

#include <cmath>

class BiquadSection {
public:
    float process(float x)
    {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out = y;
        return y;
    }

    // The state (x1, x2, y1, y2), for renderers that step many sections side
    // by side; the last output is y1.
    void saveState(float s[4]) const
    {
        s[0] = x1;
        s[1] = x2;
        s[2] = y1;
        s[3] = y2;
    }
    void restoreState(const float s[4])
    {
        x1 = s[0];
        x2 = s[1];
        y1 = s[2];
        y2 = s[3];
        out = y1;
    }

    // Zeroes the filter state only; coefficients stay.
    void clear() { x1 = x2 = y1 = y2 = out = 0.f; }
    // False once a state has become infinite or not a number.
    bool stateIsFinite() const
    {
        return std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) && std::isfinite(y2) &&
               std::isfinite(out);
    }

    float getB0() const { return b0; }
    float getB1() const { return b1; }
    float getB2() const { return b2; }
    float getA1() const { return a1; }
    float getA2() const { return a2; }

protected:
    void clearCoefficients() { b0 = b1 = b2 = a1 = a2 = 0.f; }

    float b0 = 0.f, b1 = 0.f, b2 = 0.f, a1 = 0.f, a2 = 0.f;
    float x1 = 0.f, x2 = 0.f, y1 = 0.f, y2 = 0.f, out = 0.f;
};
