// The voices' cubic ring read at delays longer than the ring: the position
// wraps, and the read never amplifies the signal it interpolates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "readAt.h"

namespace {

constexpr int32_t kSize = 8192, kMask = kSize - 1;

// The cubic of the four points at fraction t, as the read evaluates it.
double cubic(const std::vector<float>& ring, int32_t i, double t)
{
    const double ym1 = ring[(i - 1) & kMask], y0 = ring[i & kMask];
    const double y1 = ring[(i + 1) & kMask], y2 = ring[(i + 2) & kMask];
    return y0 + t * (0.5 * (y1 - ym1) + t * (ym1 - 2.5 * y0 + 2.0 * y1 - 0.5 * y2 + t * (1.5 * (y0 - y1) + 0.5 * (y2 - ym1))));
}

} // namespace

TEST(ReadAt, DelaysBeyondTheRingNeverAmplify)
{
    // A tone at the Nyquist frequency, the one a cubic extrapolating before
    // its first point raises most (up to 9 times at a fraction of -1).
    std::vector<float> ring(kSize);
    for (int32_t k = 0; k < kSize; k++)
        ring[k] = k % 2 ? -1.f : 1.f;
    const int32_t write = 1000;
    // A delay of 8192 + 1000 + 300 + f leaves the position at -300 - f after
    // one wrap: truncated, that is the point -300 with the fraction -f.
    struct Case {
        double f;
        bool asBefore; // a fraction down to -0.5 reads as it always did
    };
    const Case cases[] = {{0.0, true}, {0.25, true}, {0.5, true}, {0.51, false}, {0.75, false}, {0.958, false}};
    for (const Case& c : cases) {
        const double d = kSize + write + 300 + c.f;
        const float r = readAt(ring.data(), kMask, write, d);
        EXPECT_LE(std::fabs(r), 1.f) << "fraction " << -c.f;
        if (c.asBefore)
            EXPECT_EQ(r, (float)cubic(ring, -300, -c.f)) << "fraction " << -c.f;
        else
            // The segment the position lies in: the point before, t = 1 - f.
            EXPECT_NEAR(r, cubic(ring, -301, 1.0 - c.f), 1e-6) << "fraction " << -c.f;
        float a, b;
        readAtPair(ring.data(), write, d, ring.data(), write, d, kMask, a, b);
        EXPECT_EQ(a, r);
        EXPECT_EQ(b, r);
    }
    // A slow sine read at such a delay gives the value at its position.
    for (int32_t k = 0; k < kSize; k++)
        ring[k] = (float)std::sin(0.01 * k);
    const float r = readAt(ring.data(), kMask, write, kSize + write + 300.75);
    EXPECT_NEAR(r, std::sin(0.01 * (kSize - 300.75)), 1e-5);
}
