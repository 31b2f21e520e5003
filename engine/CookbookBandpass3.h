// Biquad band-pass with a constant 0 dB peak gain (the voice's noise
// filter). Three control values set it: c0 the normalised centre (0..1,
// 0.01 to 0.91 of the Nyquist frequency), c1 a bandwidth divisor and c2 a
// bandwidth factor. Direct form I, single precision.
//
// Above a rate of 88.2 kHz (the voice rate of a 44.1 kHz host) the band is
// held where it lies at 88.2 kHz (RateHeld.h): its centre in Hz and its width
// in octaves between the -3 dB points. White noise of the same level per
// sample spreads over a wider band at a higher rate, so less of it falls into
// the band: getNoiseGain() is the factor on the noise fed in that keeps its
// level per Hz, the square root of the rates' ratio. Up to 88.2 kHz it is 1.
#pragma once

#include "BiquadSection.h"

class CookbookBandpass3 : public BiquadSection {
public:
    CookbookBandpass3() { init(); }
    virtual ~CookbookBandpass3() = default;

    // Zeroes state and controls, rate 44100, coefficients for w = 0.01 pi
    // with alpha = sin w.
    void init();
    // Stores the rate; the coefficients depend on it only above 88.2 kHz.
    void setSamplerate(float rate);
    // Each setter refuses a non-finite value and recomputes when the value
    // changes.
    void setC0(float v); // clamped to [0, 1]
    void setC1(float v);
    void setC2(float v);

    float getC0() const { return c0; }
    float getC1() const { return c1; }
    float getC2() const { return c2; }
    float getSamplerate() const { return sampleRate; }
    float getNoiseGain() const { return noiseGain; }

private:
    void recompute();

    float cosw = 0.f, alpha = 0.f, a0 = 0.f, sinw = 0.f;
    float c0 = 0.f, c1 = 0.f, c2 = 0.f;
    float sampleRate = 44100.f;
    float noiseGain = 1.f;
};
