#include "EQGain3.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr float kSmoothing = 0.1f;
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

float cornerCoef(float hz, float rate)
{
    return clampTo(hz / rate * kTwoPi, 0.f, EQGain3::kMaxCoef);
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

    lowDbSmoothed += ((lowDb - balanceDb) - lowDbSmoothed) * kSmoothing;
    lowShelf.boost = (float)(dbToGain(lowDbSmoothed) - 1.0);
    lowShelf.coef = cornerCoef(lowHz, lowShelf.sampleRate);

    highDbSmoothed += ((highDb + balanceDb) - highDbSmoothed) * kSmoothing;
    highShelf.boost = (float)(dbToGain(highDbSmoothed) - 1.0);
    highShelf.coef = cornerCoef(highHz, highShelf.sampleRate);

    mainGainState += ((float)dbToGain(mainDb) - mainGainState) * kSmoothing;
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

void EQGain3::setSampleRate(float rate)
{
    if (std::isfinite(rate) && rate > 0.f)
        lowShelf.sampleRate = highShelf.sampleRate = rate;
}
