// The preset check's measures on signals whose answer is known: isolated
// spikes and clicks are found and a bright tone's corners or a noise are
// not; the pitch of a held tone is read in cents and in octaves.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "presetcheck/Analysis.h"

namespace {

constexpr double kRate = 48000.0;

// A noise through a one-pole low-pass near 2 kHz, as the voices' noise
// band is, at roughly `level` RMS.
std::vector<float> noise(double seconds, float level)
{
    std::mt19937 gen(7);
    std::normal_distribution<float> n(0.f, 2.9f * level);
    std::vector<float> x((size_t)(seconds * kRate));
    float state = 0.f;
    for (float& v : x)
        v = state += 0.25f * (n(gen) - state);
    return x;
}

std::vector<float> tone(double seconds, double hz, bool saw)
{
    std::vector<float> x((size_t)(seconds * kRate));
    for (size_t i = 0; i < x.size(); i++) {
        const double phase = std::fmod(hz * (double)i / kRate, 1.0);
        x[i] = (float)(0.3 * (saw ? 2.0 * phase - 1.0 : std::sin(2.0 * M_PI * phase)));
    }
    return x;
}

TEST(PresetCheckSpikes, FindsLoneSamplesAndClicksButNotNoiseOrABrightTone)
{
    struct Case {
        const char* what;
        std::vector<float> signal;
        size_t spoilAt;     // 0: left as it is
        float spoil;        // added from spoilAt on (step) or at it alone
        bool step;
        size_t expected;
    };
    const size_t at = (size_t)(0.5 * kRate);
    const Case cases[] = {
        {"noise", noise(1.0, 0.05f), 0, 0.f, false, 0},
        {"a sawtooth's corners", tone(1.0, 261.6, true), 0, 0.f, false, 0},
        {"a lone sample eight times the noise", noise(1.0, 0.05f), at, 0.4f, false, 1},
        {"a step in a sine (a click)", tone(1.0, 220.0, false), at, 0.2f, true, 1},
    };
    for (const Case& c : cases) {
        std::vector<float> x = c.signal;
        if (c.spoilAt)
            for (size_t i = c.spoilAt; i < (c.step ? x.size() : c.spoilAt + 1); i++)
                x[i] += c.spoil;
        const auto spikes = Analysis::findSpikes(x, kRate, {}, 0.0);
        ASSERT_EQ(spikes.size(), c.expected) << c.what;
        if (c.expected)
            EXPECT_NEAR(spikes[0].seconds, 0.5, 0.001) << c.what;
        // The same within the guard after a note's start is an attack.
        if (c.expected)
            EXPECT_TRUE(Analysis::findSpikes(x, kRate, {0.49}, 0.02).empty()) << c.what;
    }
}

TEST(PresetCheckPitch, ReadsCentsAndTheOctaveOfAHeldTone)
{
    const struct {
        double hz;
        int octave;
        double cents;
    } cases[] = {
        {261.626 * std::pow(2.0, 3.0 / 1200.0), 0, 3.0},
        {261.626 * std::pow(2.0, -7.0 / 1200.0), 0, -7.0},
        {130.813, -1, 0.0},
    };
    for (const auto& c : cases) {
        const Analysis::Pitch p = Analysis::measurePitch(tone(2.5, c.hz, false), kRate, 0.2, 2.0, 60);
        ASSERT_TRUE(p.found) << c.hz;
        EXPECT_EQ(p.octave, c.octave) << c.hz;
        EXPECT_NEAR(p.cents, c.cents, 0.3) << c.hz;
        EXPECT_GT(p.prominence, 4.0) << c.hz;
    }
}

} // namespace
