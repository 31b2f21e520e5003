#include "EQGain3.h"

#include <cmath>
#include <initializer_list>

#include "RateHeld.h"

namespace {

// Each update moves the gains this fraction of the way to their targets; the
// engine updates every 64 frames, so at 44.1 kHz the glide's time constant
// is about 13 ms.
constexpr float kSmoothing = 0.1f;
constexpr double kSmoothingRate = 44100.0;
constexpr float kTwoPi = 6.2831855f;

float clampTo(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// 10^(dB / 20), in double precision.
double dbToGain(float db)
{
    return std::pow(10.0, (double)(db * 0.05f));
}

// The one-pole coefficient of a corner; with a held ratio below 1, the
// coefficient whose pole decays per second as the tuned one does at the
// highest tuned rate.
float cornerCoef(float hz, float rate, double heldRatio)
{
    const float c = clampTo(hz / rate * kTwoPi, 0.f, EQGain3::kMaxCoef);
    if (heldRatio == 1.0)
        return c;
    return (float)(1.0 - std::pow(1.0 - (double)c, heldRatio));
}

} // namespace

void EQGain3::update(float balanceDb, float lowDb, float lowHz, float mainDb, float highDb, float highHz)
{
    for (float v : {balanceDb, lowDb, lowHz, mainDb, highDb, highHz})
        if (!std::isfinite(v))
            return;
    balanceDb = clampTo(balanceDb, -kMaxDb, kMaxDb);
    lowDb = clampTo(lowDb, -kMaxDb, kMaxDb);
    mainDb = clampTo(mainDb, -kMaxDb, kMaxDb);
    highDb = clampTo(highDb, -kMaxDb, kMaxDb);

    lowDbSmoothed += ((lowDb - balanceDb) - lowDbSmoothed) * smoothing;
    lowShelf.boost = (float)(dbToGain(lowDbSmoothed) - 1.0);
    lowShelf.coef = cornerCoef(lowHz, lowShelf.sampleRate, heldRatio);

    highDbSmoothed += ((highDb + balanceDb) - highDbSmoothed) * smoothing;
    highShelf.boost = (float)(dbToGain(highDbSmoothed) - 1.0);
    highShelf.coef = cornerCoef(highHz, highShelf.sampleRate, heldRatio);

    mainGainState += ((float)dbToGain(mainDb) - mainGainState) * smoothing;
    mainGain = mainGainState;
}

float EQGain3::process(float x)
{
    x = 0.5f * x;
    x = lowShelf.processLow(x);
    x = x * mainGain;
    x = highShelf.processHigh(x);
    // A non-finite input would stay in the stages for good: clear them.
    if (!std::isfinite(x)) {
        lowShelf.clear();
        highShelf.clear();
        x = 0.f;
    }
    lastOutput = x;
    return x;
}

void EQGain3::setRunRate(float rate)
{
    if (!(std::isfinite(rate) && rate > 0.f))
        return;
    heldRatio = RateHeld::ratio(rate, RateHeld::kTunedHostRate);
    // The same glide in time at every rate: (1 - s)^(updates per second).
    smoothing = rate == (float)kSmoothingRate ? kSmoothing
                                               : (float)(1.0 - std::pow(1.0 - (double)kSmoothing, kSmoothingRate / rate));
}

void EQGain3::setSampleRate(float rate)
{
    if (std::isfinite(rate) && rate > 0.f)
        lowShelf.sampleRate = highShelf.sampleRate = rate;
}
