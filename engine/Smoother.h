// One-pole smoother: parameter glides (smooth) and a cheap one-pole
// low-pass with a cutoff in hertz (lowpass). A plain value object with all
// state inline, stepped once per sample on the audio thread.
#pragma once

#include "FloatCompare.h"

class Smoother {
public:
    Smoother() = default;
    virtual ~Smoother() = default;

    // Sets the coefficient that brings the value to within 0.1 % (-60 dB) of
    // a constant target in timeMs milliseconds at the given rate:
    // coef = 1 - 0.001^(1000 / (rate * timeMs)), in double precision.
    // Also stores the frequency term 6.28319 / rate, the start value and the
    // time. A rate that is not a positive finite number leaves the frequency
    // term at 0; a coefficient outside (0, 1] (times of 0 or below, non-finite
    // times) becomes 1, so the smoother can never run away.
    void setup(float rate, float timeMs, float startValue = 0.f);

    // Glide towards target: value += (target - value) * coef.
    float smooth(float target)
    {
        value = value + (target - value) * coef;
        return value;
    }

    // smooth() for a target that holds still for long stretches (a bend
    // ratio): once the value equals it bit for bit, the step would leave it
    // as it is and is skipped. Not for a target that may be -0 (the step
    // turns a value of -0 into +0).
    float glide(float target)
    {
        if (floatBits(value) != floatBits(target))
            value = value + (target - value) * coef;
        return value;
    }

    // One-pole low-pass: value += cutoffHz * radPerHz * (input - value).
    float lowpass(float input, float cutoffHz)
    {
        value = value + cutoffHz * radPerHz * (input - value);
        return value;
    }

    // Puts the state at v (a non-finite v gives 0); coefficients stay.
    void reset(float v = 0.f);
    // Puts the state back exactly as a renderer that stepped it elsewhere
    // left it.
    void restoreValue(float v) { value = v; }

    float getValue() const { return value; }
    float getCoef() const { return coef; }
    float getTimeMs() const { return timeMs; }
    float getRadPerHz() const { return radPerHz; }

private:
    float value = 0.f;     // the smoothed value: the filter's state
    float coef = 1.f;      // per-sample coefficient, 0 < coef <= 1
    float timeMs = 200.f;  // smoothing time in milliseconds
    float radPerHz = 0.f;  // 6.28319 / rate
};
