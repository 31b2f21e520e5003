// Cookbook second-order high-pass (in the voice's string loop). c0 is the
// normalised cutoff (0.001 to 0.991 of the Nyquist frequency over 0..1) and
// c1 the resonance. Direct form I, single precision.
#pragma once

class CookbookHighpass {
public:
    CookbookHighpass() { init(); }
    virtual ~CookbookHighpass() = default;

    // Zeroes state and controls, rate 44100, coefficients for w = 0.001 pi
    // with alpha = sin w / 0.0023.
    void init();
    // Zeroes the filter state only.
    void clear();
    void setSamplerate(float rate);
    // Stored unchanged; a non-finite value is refused. Recomputes only when
    // the value changes.
    void setC0(float v);
    void setC1(float v);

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
    float getSamplerate() const { return sampleRate; }

private:
    void recompute();

    float b0 = 0.f, b1 = 0.f, b2 = 0.f, a1 = 0.f, a2 = 0.f;
    float cosw = 0.f, alpha = 0.f, a0 = 0.f;
    float c0 = 0.f, c1 = 0.f;
    float x1 = 0.f, x2 = 0.f, y1 = 0.f, y2 = 0.f, out = 0.f;
    float sampleRate = 44100.f;
};
