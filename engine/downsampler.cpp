#include "downsampler.h"

void downsampler::setup()
{
    static const float a[4] = {0.07711508f, 0.48207062f, 0.79682046f, 0.94125146f};
    static const float b[4] = {0.26596853f, 0.66510415f, 0.8841015f, 0.9820054f};
    x1 = x2 = 0.f;
    lastB = 0.f;
    for (int k = 0; k < 4; k++) {
        sections[2 * k] = {0.f, 0.f, a[k]};
        sections[2 * k + 1] = {0.f, 0.f, b[k]};
    }
}

// Feeds one input through both paths; returns path A's output and leaves
// path B's in outB. Section k's input is section k-1's new output, and its
// "two steps ago" term is section k-1's output two steps ago.
float downsampler::feed(float x, float& outB)
{
    float outs[2];
    for (int path = 0; path < 2; path++) {
        float u = x;
        float v = x2;
        for (int k = 0; k < 4; k++) {
            Section& s = sections[2 * k + path];
            float y = (u - s.y2) * s.coef + v;
            v = s.y2;
            s.y2 = s.y1;
            s.y1 = y;
            u = y;
        }
        outs[path] = u;
    }
    x2 = x1;
    x1 = x;
    outB = outs[1];
    return outs[0];
}

float downsampler::process(float e, float o)
{
    e += 1e-10f;
    o += 1e-10f;
    float bForE;
    float aForE = feed(e, bForE);
    float out = 0.5f * (aForE + lastB);
    float bForO;
    feed(o, bForO);
    lastB = bForO;
    return out;
}
