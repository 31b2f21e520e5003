// Several of the engine's filters are tuned in samples rather than in time:
// the DC trackers' 0.997 per sample, the horn low-pass polynomial in the
// cutoff over the rate, the noise band-pass and the loop high-pass in
// fractions of the rate, the output EQ's shelves for 44.1 kHz. Their
// corners move with the rate; up to a voice rate of 384 kHz (a host rate of
// 192 kHz) they are used as tuned. Above that rate the sound would drift
// far from every other rate (a DC tracker at a 768 kHz host rate cuts below
// 370 Hz), so there they are held at what they do at the highest tuned
// rate: a per-sample pole p becomes p^(tuned rate / rate), the same decay
// per second, and a normalised frequency is scaled by tuned rate / rate.
#pragma once

#include <cmath>

namespace RateHeld {

constexpr double kHostRate = 192000.0;
constexpr double kVoiceRate = 2.0 * kHostRate;

// The noise band-pass is held from the voice rate of a 44.1 kHz host on:
// above it the band keeps its centre in Hz (CookbookBandpass3.h).
constexpr double kNoiseVoiceRate = 88200.0;

// The factor tuned rate / rate above the tuned rate, else 1.
inline double ratio(double rate, double tunedRate)
{
    return rate > tunedRate ? tunedRate / rate : 1.0;
}

// A per-sample pole p of a filter tuned at tunedRate, used at rate.
inline double pole(double p, double rate, double tunedRate)
{
    return rate > tunedRate ? std::pow(p, tunedRate / rate) : p;
}

// The two factors of a DC tracker, state = keep * state + take * input:
// 0.997 and 0.003 up to the tuned rate.
struct DcTracker {
    double keep = 0.997;
    double take = 0.003;

    static DcTracker at(double rate, double tunedRate)
    {
        DcTracker d;
        if (rate > tunedRate) {
            d.keep = pole(0.997, rate, tunedRate);
            d.take = 1.0 - d.keep;
        }
        return d;
    }
};

} // namespace RateHeld
