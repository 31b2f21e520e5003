// The plug-in sounds the same at every rate it accepts: a short phrase with
// bass notes, through the binary, is as loud at 384 and 768 kHz as at the
// common rates, and the output section keeps it below full scale.
#include "ParamId.h"
#include "PlayFixture.h"

namespace {

// A bass line under a two-note melody, each note half a second: the bass
// notes' periods at a 768 kHz host rate are several times 8192 voice
// samples.
auto phraseAt(float rate)
{
    return [rate](int64_t pos, int n, MidiBlock& midi) {
        struct Note {
            uint8_t key;
            double on, off;
        };
        static const Note kNotes[] = {{40, 0.0, 0.5}, {43, 0.5, 1.0}, {45, 1.0, 1.5},
                                      {69, 0.0, 0.7}, {76, 0.7, 1.4}};
        for (const Note& k : kNotes) {
            const int64_t on = (int64_t)(k.on * rate), off = (int64_t)(k.off * rate);
            if (on >= pos && on < pos + n)
                midi.add((int)(on - pos), 0x90, k.key, 100);
            if (off >= pos && off < pos + n)
                midi.add((int)(off - pos), 0x80, k.key, 0);
        }
    };
}

struct RatePatch {
    const char* name;
    std::vector<std::pair<int, float>> values; // on top of the playable patch
};

Rendered playPhrase(float rate, const RatePatch& patch)
{
    auto host = openPlugin(rate, 512);
    EXPECT_TRUE(host);
    if (!host)
        return {};
    applyPlayablePatch(*host);
    for (auto [id, v] : patch.values)
        host->setParameter(id, v);
    settle(*host, (int64_t)rate, 512);
    return renderBlocks(*host, (int64_t)(2.0 * rate), 512, phraseAt(rate));
}

double dB(double x)
{
    return 20.0 * std::log10(x);
}

} // namespace

TEST(HighRates, APhraseSoundsAsLoudAtEveryRateAndStaysBelowFullScale)
{
    using namespace ParamIds;
    const RatePatch patches[] = {
        // The plucked string with the output section on: the limiter, and
        // the shelving EQ flat (its corners are tuned for 44.1 kHz and
        // move with the rate).
        {"string",
         {{kOutputEqOn, 1.f}, {kMasterGain, 1.f}, {kLowShelfGain, 0.5f}, {kHighShelfGain, 0.5f}, {kEqMainGain, 0.5f},
          {kEqBalance, 0.5f}}},
        // The same with the shelves of the factory start-up program.
        {"string, EQ",
         {{kOutputEqOn, 1.f}, {kMasterGain, 1.f}, {kLowShelfGain, 0.55f}, {kLowShelfFreq, 0.3f},
          {kHighShelfGain, 0.65f}, {kHighShelfFreq, 0.5f}, {kEqMainGain, 0.5f}, {kEqBalance, 0.5f}}},
        // The lip-driven horn alone, its low-pass in the loop.
        {"horn", {{kStringGain, 0.f}, {kLipsPe, 1.f}, {kLipsResonance, 0.5f}, {kLipsBr, 0.5f}, {kHornBr, 0.5f},
                  {kHornLp, 0.5f}, {kHornGain, 0.6f}, {kEnvS, 1.f}, {kOutputEqOn, 1.f}}},
    };
    for (const RatePatch& patch : patches) {
        const Rendered reference = playPhrase(48000.f, patch);
        ASSERT_TRUE(reference.finite()) << patch.name;
        const double referenceRms = reference.rms();
        ASSERT_GT(referenceRms, 1e-3) << patch.name;
        for (float rate : {192000.f, 384000.f, 768000.f}) {
            const Rendered r = playPhrase(rate, patch);
            ASSERT_TRUE(r.finite()) << patch.name << " at " << rate;
            EXPECT_NEAR(dB(r.rms()), dB(referenceRms), 1.5) << patch.name << " at " << rate << " Hz";
            EXPECT_LT(r.peak(), 1.0) << patch.name << " at " << rate << " Hz";
        }
    }
}
