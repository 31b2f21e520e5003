// Half-band decimator from the voice rate to the host rate: two chains of
// four second-order allpass sections (polyphase), averaged.
//
// Each section is (coef + z^-2) / (1 + coef z^-2), so the even and the odd
// inputs run through it independently; the output takes path A only at the
// even inputs and path B only at the odd ones. The decimator therefore
// keeps just those two chains: path A fed with the even inputs, path B fed
// with the odd inputs, each section step in the host-rate domain.
#pragma once

#include <cstdint>

class downsampler {
public:
    downsampler() { setup(); }
    void setup();
    // One host sample from the double-rate inputs e (even) and o (odd).
    float process(float e, float o);
    // Both decimators of the engine over n host samples from 2n double-rate
    // inputs each, their four chains side by side in one vector: the same
    // outputs, and the same states, as n process calls on each.
    static void processBlock(downsampler& a, downsampler& b, const float* inA, const float* inB, float* outA,
                             float* outB, int32_t n);

private:
    static constexpr int kChainA = 0, kChainB = 1;
    float chain(int c, float x);

    float last[2];     // each chain's previous input (the input two steps ago)
    float prev[4][2];  // section k's previous output in each chain
    float lastB;       // path B's output for the previous odd input
};
