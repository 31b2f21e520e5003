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
    return notesAt(rate, {{40, 0.0, 0.5}, {43, 0.5, 1.0}, {45, 1.0, 1.5}, {69, 0.0, 0.7}, {76, 0.7, 1.4}}, 100);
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

TEST(HighRates, ALowStringNoteDecaysAt192kHz)
{
    // A string tuned an octave and a semitone below note 33: at 192 kHz its
    // period (14794 voice samples) is longer than the ring, and the read's
    // position, wrapped once, keeps a fraction of -0.958. Read there the
    // cubic raised the top of the band ninefold and the note grew to full
    // scale in a tenth of a second.
    using namespace ParamIds;
    const float rate = 192000.f;
    auto host = openPlugin(rate, 512);
    ASSERT_TRUE(host);
    for (int id = 0; id < 178; id++)
        if (paramHasDefault(id))
            host->setParameter(id, paramDefault(id));
    const std::pair<int, float> patch[] = {
        {kStringGain, 0.8f}, {kPluckGain, 0.55f}, {kPluckSymm, 0.2f}, {kPluckWidth, 0.3f}, {kPluckFloor, 0.45f},
        {kNoiseString, 0.15f}, {kStringLp, 0.72f}, {kStringKtk, 0.35f}, {kEnvD, 0.7f}, {kEnvS, 0.25f},
        {kEnvR, 0.3f}, {kStringFine, 0.5f}, {kMasterGain, 0.8f},
    };
    for (auto [id, v] : patch)
        host->setParameter(id, v);
    settle(*host, (int64_t)rate, 512);
    const int64_t frames = (int64_t)rate;
    const Rendered r = renderBlocks(*host, frames, 512, [](int64_t pos, int, MidiBlock& midi) {
        if (pos == 0)
            midi.add(0, 0x90, 33, 100);
    });
    ASSERT_TRUE(r.finite());
    EXPECT_LT(r.peak(), 0.6);
    // It decays: the last tenth of the second is quieter than the second.
    auto peakIn = [&](double from, double to) {
        Rendered part;
        part.left.assign(r.left.begin() + (int64_t)(from * rate), r.left.begin() + (int64_t)(to * rate));
        part.right.assign(r.right.begin() + (int64_t)(from * rate), r.right.begin() + (int64_t)(to * rate));
        return part.peak();
    };
    EXPECT_GT(peakIn(0.1, 0.2), 0.05);
    EXPECT_LT(peakIn(0.9, 1.0), 0.7 * peakIn(0.1, 0.2));
}
