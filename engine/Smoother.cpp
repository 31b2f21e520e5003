/*
 * Works out the smoother's two coefficients from rate and time and sets its state, with fixed
 * fallbacks for unusable input.
 */
#include "Smoother.h"

#include <cmath>

void Smoother::setup(float rate, float time, float startValue)
{
    double c = 1.0 - pow(0.001, 1000.0 / ((double)rate * (double)time));
    // Written negated so that a NaN takes the fallback too.
    if (!(c > 0.0 && c <= 1.0))
        c = 1.0;
    coef = (float)c;
    radPerHz = (std::isfinite(rate) && rate > 0.f) ? 6.28319f / rate : 0.f;
    timeMs = time;
    reset(startValue);
}

void Smoother::reset(float v)
{
    value = std::isfinite(v) ? v : 0.f;
}
