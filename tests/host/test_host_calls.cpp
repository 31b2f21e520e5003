// Host calls at the edges of what the interface allows: process calls of
// no frames, sample rates out of range, automation queries and chunk sizes
// beyond 32 bits.
#include <cstring>

#include "PlayFixture.h"

namespace {

Rendered playNote(PluginHost& host, int64_t frames)
{
    return renderBlocks(host, frames, 512, [](int64_t pos, int, MidiBlock& midi) {
        if (pos == 0)
            midi.add(0, 0x90, 60, 100);
    });
}

} // namespace

// A process call of 0 frames still ends a block: the events queued for it
// are dropped, and the block-end updates run (after a new rate, the output
// high-pass gets its coefficient there and passes sound from the next
// block on).
TEST(HostCalls, AProcessCallOfNoFramesEndsTheBlock)
{
    auto host = openPlugin();
    ASSERT_TRUE(host);
    applyPlayablePatch(*host);
    settle(*host, 44100, 512);
    MidiBlock().add(0, 0x90, 60, 100).send(*host);
    host->process(nullptr, 0);
    std::vector<float> l(8192), r(8192);
    float* out[2] = {l.data(), r.data()};
    host->process(out, 8192); // no events sent: the dropped note stays silent
    double peak = 0;
    for (float x : l)
        peak = std::max(peak, (double)fabsf(x));
    EXPECT_LT(peak, 1e-4);

    host->suspend();
    host->setSampleRate(48000.f);
    host->resume();
    host->process(out, 0);
    const Rendered first = playNote(*host, 512);
    EXPECT_GT(first.peak(), 1e-4);
}

// Rates below 8 kHz and above 768 kHz are refused: the instance plays as if
// the call had not been made. The ends of the range are taken.
TEST(HostCalls, SampleRatesOutOfRangeAreRefused)
{
    auto reference = openPlugin();
    ASSERT_TRUE(reference);
    applyPlayablePatch(*reference);
    const Rendered expected = playNote(*reference, 22050);
    ASSERT_GT(expected.rms(), 1e-3);
    for (float rate : {1.f, 15.f, 7999.f, 768001.f, 1e7f}) {
        auto host = openPlugin();
        ASSERT_TRUE(host);
        host->suspend();
        host->setSampleRate(rate);
        host->resume();
        applyPlayablePatch(*host);
        const Rendered r = playNote(*host, 22050);
        EXPECT_TRUE(r.left == expected.left && r.right == expected.right) << rate;
    }
    for (float rate : {8000.f, 768000.f}) {
        auto host = openPlugin(rate);
        ASSERT_TRUE(host);
        applyPlayablePatch(*host);
        const Rendered r = playNote(*host, (int64_t)(rate / 2));
        EXPECT_TRUE(r.finite()) << rate;
        EXPECT_GT(r.rms(), 1e-5) << rate; // it plays
    }
}

TEST(HostCalls, AutomationQueriesAndChunkSizes)
{
    auto host = openPlugin();
    ASSERT_TRUE(host);
    const std::pair<int32_t, VstIntPtr> automatable[] = {{0, 1}, {177, 1}, {-1, 0}, {178, 0}, {1000000, 0}};
    for (auto [index, answer] : automatable)
        EXPECT_EQ(host->dispatch(effCanBeAutomated, index), answer) << index;

    // A size beyond 32 bits is refused, not cut to its low bits.
    std::vector<uint8_t> record = host->getChunk(true);
    ASSERT_EQ(record.size(), 2880u);
    const std::vector<uint8_t> before = record;
    float v = 0.75f;
    memcpy(&record[4 * 10], &v, 4);
    EXPECT_EQ(host->dispatch(effSetChunk, 1, (VstIntPtr)((1ull << 32) + 2880), record.data()), 0);
    EXPECT_EQ(host->dispatch(effSetChunk, 0, (VstIntPtr)((1ull << 32) + 1474560), record.data()), 0);
    EXPECT_EQ(host->getChunk(true), before);
}
