#include "downsampler.h"

namespace {

// Section k's coefficient in path A (even inputs) and path B (odd inputs).
const float kCoef[4][2] = {
    {0.07711508f, 0.26596853f},
    {0.48207062f, 0.66510415f},
    {0.79682046f, 0.8841015f},
    {0.94125146f, 0.9820054f},
};

// Keeps the decimator's inputs out of the denormal range.
constexpr float kOffset = 1e-10f;

typedef float V4f __attribute__((vector_size(16)));

} // namespace

void downsampler::setup()
{
    last[0] = last[1] = 0.f;
    for (auto& p : prev)
        p[0] = p[1] = 0.f;
    lastB = 0.f;
}

// Section k's input is section k-1's new output, and its "two steps ago"
// term is section k-1's previous output in the same chain.
float downsampler::chain(int c, float x)
{
    float u = x;
    float v = last[c];
    for (int k = 0; k < 4; k++) {
        const float y = (u - prev[k][c]) * kCoef[k][c] + v;
        v = prev[k][c];
        prev[k][c] = y;
        u = y;
    }
    last[c] = x;
    return u;
}

float downsampler::process(float e, float o)
{
    const float a = chain(kChainA, e + kOffset);
    const float out = 0.5f * (a + lastB);
    lastB = chain(kChainB, o + kOffset);
    return out;
}

void downsampler::processBlock(downsampler& a, downsampler& b, const float* inA, const float* inB, float* outA,
                               float* outB, int32_t n)
{
    // Lanes: a's chain A, a's chain B, b's chain A, b's chain B.
    V4f x = {a.last[0], a.last[1], b.last[0], b.last[1]};
    V4f p[4], coef[4];
    for (int k = 0; k < 4; k++) {
        p[k] = V4f{a.prev[k][0], a.prev[k][1], b.prev[k][0], b.prev[k][1]};
        coef[k] = V4f{kCoef[k][0], kCoef[k][1], kCoef[k][0], kCoef[k][1]};
    }
    float lastA = a.lastB, lastBb = b.lastB;
    for (int32_t i = 0; i < n; i++) {
        const V4f in = V4f{inA[2 * i], inA[2 * i + 1], inB[2 * i], inB[2 * i + 1]} + kOffset;
        V4f u = in, v = x;
        for (int k = 0; k < 4; k++) {
            const V4f y = (u - p[k]) * coef[k] + v;
            v = p[k];
            p[k] = y;
            u = y;
        }
        x = in;
        outA[i] = 0.5f * (u[0] + lastA);
        lastA = u[1];
        outB[i] = 0.5f * (u[2] + lastBb);
        lastBb = u[3];
    }
    a.last[0] = x[0], a.last[1] = x[1], b.last[0] = x[2], b.last[1] = x[3];
    for (int k = 0; k < 4; k++) {
        a.prev[k][0] = p[k][0], a.prev[k][1] = p[k][1];
        b.prev[k][0] = p[k][2], b.prev[k][1] = p[k][3];
    }
    a.lastB = lastA;
    b.lastB = lastBb;
}
