#include "limiter.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kEnvRadians = 6.28319f;
// Ten times the envelope coefficient must stay below 2 for the follower to
// be stable; it is held at 1 or below (rates under about 63 Hz).
constexpr float kMaxEnvCoef = 0.1f;
constexpr float kEnvSpeed = 10.f;

// One channel's envelope step: the peak follows a louder input at once and
// otherwise sinks to the input times the release factor; the envelope then
// moves toward it and replaces it.
void follow(float x, float& peak, float& env, double release, float coef)
{
    const float m = std::fabs(x);
    if (m > peak)
        peak = m;
    else
        peak = (float)(m * release);
    env = env + (peak - env) * coef * kEnvSpeed;
    peak = env;
}

} // namespace

Limiter::Limiter()
{
    std::memset(ringL, 0, sizeof(ringL));
    std::memset(ringR, 0, sizeof(ringR));
    ringMask = kRingSize - 1;
    writeIndex = 0;
    lookahead = 88;
    envL = envR = 0.f;
    envCoef = kEnvRadians / 44100.f;
    peakL = peakR = 1.0f;
    release = 0.0;
    outL = outR = 0.f;
    threshold = 0.5f;
}

void Limiter::setRelease(float ms, float rate)
{
    if (!std::isfinite(rate) || rate <= 0.f)
        return;
    const float r = 1.f + 1.f / (rate * 10.f) + 1.f / ((ms / -1000.f) * rate);
    if (std::isfinite(r))
        release = r;
    const float c = kEnvRadians / rate;
    envCoef = c < kMaxEnvCoef ? c : kMaxEnvCoef;
}

void Limiter::setDelay(float ms, float rate)
{
    const float v = ms * rate / 1000.f;
    if (!(v >= (float)kMinLookahead))
        lookahead = kMinLookahead;
    else if (v > (float)kMaxLookahead)
        lookahead = kMaxLookahead;
    else
        lookahead = (int32_t)v;
}

void Limiter::setThres(float v, float min, float max)
{
    const float t = v * v * (max - min) + min;
    if (std::isfinite(t) && t > 0.f)
        threshold = t;
}

void Limiter::flush()
{
    peakL = peakR = 1.0f;
}

void Limiter::process(float& left, float& right)
{
    const float a = std::isfinite(left) ? left : 0.f;
    const float b = std::isfinite(right) ? right : 0.f;
    ringL[writeIndex] = a;
    ringR[writeIndex] = b;
    writeIndex = (writeIndex + 1) & ringMask;
    int32_t r = writeIndex - lookahead;
    if (r < 0)
        r += kRingSize;
    float dL = ringL[r], dR = ringR[r];

    follow(a, peakL, envL, release, envCoef);
    follow(b, peakR, envR, release, envCoef);
    if (envL > threshold)
        dL = dL * threshold / envL;
    if (envR > threshold)
        dR = dR * threshold / envR;
    outL = dL;
    outR = dR;
    left = dL;
    right = dR;
}
