// Cookbook second-order high-pass (in the voice's string loop). c0 is the
// normalised cutoff (0.001 to 0.991 of the Nyquist frequency over 0..1) and
// c1 the resonance. Direct form I, single precision. Above a rate of 88.2 kHz
// (the voice rate of a 44.1 kHz host) the cutoff is held at the frequency it
// has at 88.2 kHz (RateHeld.h).
#pragma once

#include "BiquadSection.h"

class CookbookHighpass : public BiquadSection {
public:
    CookbookHighpass() { init(); }
    virtual ~CookbookHighpass() = default;

    // Zeroes state and controls, rate 44100, coefficients for w = 0.001 pi
    // with alpha = sin w / 0.0023.
    void init();
    void setSamplerate(float rate);
    // Stored unchanged; a non-finite value is refused. Recomputes only when
    // the value changes.
    void setC0(float v);
    void setC1(float v);

    float getC0() const { return c0; }
    float getC1() const { return c1; }
    float getSamplerate() const { return sampleRate; }

private:
    void recompute();

    float cosw = 0.f, alpha = 0.f, a0 = 0.f;
    float c0 = 0.f, c1 = 0.f;
    float sampleRate = 44100.f;
};
