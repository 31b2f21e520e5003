// Parabolic saturator: x - curve * x * |x| up to |x| = knee, then limit with
// the sign of x. With limit 1.2, curve 1/4.8 and knee 2.4 the parabola meets
// the limit with zero slope, so the curve is continuous.
#pragma once

#include <cmath>

class parabsat {
public:
    parabsat() = default;
    virtual ~parabsat() = default;

    void set(float newLimit, float newCurve, float newKnee)
    {
        limit = newLimit;
        curve = newCurve;
        knee = newKnee;
    }

    float process(float x) const
    {
        float a = std::fabs(x);
        if (a <= knee)
            return x - curve * x * a;
        return x < 0.f ? -limit : limit;
    }

    float limit = 0.f;
    float curve = 0.f;
    float knee = 0.f;
};
