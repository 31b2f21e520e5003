// Half-band decimator from the voice rate to the host rate: two chains of
// four second-order allpass sections (polyphase), averaged.
#pragma once

class downsampler {
public:
    downsampler() { setup(); }
    void setup();
    // One host sample from the double-rate inputs e (even) and o (odd).
    float process(float e, float o);

private:
    struct Section {
        float y2, y1, coef;
    };
    float feed(float x, float& outB);

    float x1, x2;
    Section sections[8]; // A0, B0, A1, B1, A2, B2, A3, B3
    float lastB;         // B3's output for the previous odd input
};
