// Several of the engine's filters are tuned in samples rather than in time:
// the DC trackers' 0.997 per sample, the horn low-pass polynomial in the
// cutoff over the rate, the noise band-pass and the loop high-pass in
// fractions of the rate, the output EQ's shelves for 44.1 kHz. Used as
// tuned, their corners would move with the rate (the output shelves' and
// the DC trackers' twice as high at 88.2 kHz as at 44.1 kHz). Above the rate
// they are tuned for they are held at what they do there: a per-sample pole
// p becomes p^(tuned rate / rate), the same decay per second, and a
// normalised frequency is scaled by tuned rate / rate.
//
// The DC trackers, the noise band-pass, the loop high-pass and the output
// shelves are held from 44.1 kHz on (a voice rate of 88.2 kHz), so that
// every common rate sounds as 44.1 kHz does. The horn low-pass is held only
// above 192 kHz: its polynomial already takes the cutoff in Hz, and the
// pole held from 88.2 kHz on would lose the top that a one-pole keeps at
// 88.2 kHz, which a noise-blown horn hears.
#pragma once

#include <cmath>

namespace RateHeld {

// The rates of the 44.1 kHz tuning: the host's and the voices' (twice it).
constexpr double kTunedHostRate = 44100.0;
constexpr double kTunedVoiceRate = 2.0 * kTunedHostRate;

// The highest voice rate the horn low-pass is used as tuned at (a host
// rate of 192 kHz).
constexpr double kHornLowpassVoiceRate = 2.0 * 192000.0;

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
