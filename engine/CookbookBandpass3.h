// Biquad band-pass with a constant 0 dB peak gain (the voice's noise
// filter). Three control values set it: c0 the normalised centre (0..1,
// 0.01 to 0.91 of the Nyquist frequency), c1 a bandwidth divisor and c2 a
// bandwidth factor. Direct form I, single precision.
#pragma once

class CookbookBandpass3 {
public:
    CookbookBandpass3() { init(); }
    virtual ~CookbookBandpass3() = default;

    // Zeroes state and controls, rate 44100, coefficients for w = 0.01 pi
    // with alpha = sin w.
    void init();
    // Zeroes the filter state only; coefficients and controls stay.
    void clear();
    // Stores the rate; no coefficient depends on it.
    void setSamplerate(float rate);
    // Each setter refuses a non-finite value and recomputes when the value
    // changes (the coefficients depend on the three controls alone).
    void setC0(float v); // clamped to [0, 1]
    void setC1(float v);
    void setC2(float v);

    float process(float x)
    {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out = y;
        return y;
    }

    float getB0() const { return b0; }
    float getB1() const { return b1; }
    float getB2() const { return b2; }
    float getA1() const { return a1; }
    float getA2() const { return a2; }
    float getC0() const { return c0; }
    float getC1() const { return c1; }
    float getC2() const { return c2; }
    float getSamplerate() const { return sampleRate; }

private:
    void recompute();

    float b0 = 0.f, b1 = 0.f, b2 = 0.f, a1 = 0.f, a2 = 0.f;
    float cosw = 0.f, alpha = 0.f, a0 = 0.f, sinw = 0.f;
    float c0 = 0.f, c1 = 0.f, c2 = 0.f;
    float x1 = 0.f, x2 = 0.f, y1 = 0.f, y2 = 0.f, out = 0.f;
    float sampleRate = 44100.f;
};
