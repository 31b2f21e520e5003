// Parameter values are 0 to 1 wherever they come from: host calls, program
// and bank chunks, old records and MIDI links hold them there (a value that
// is not a finite number becomes 0) before they are stored or heard.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "PlayFixture.h"

namespace {

constexpr size_t kRecord = 2880;

// A chord at full velocity with controller sweeps (which reach any MIDI
// links a chunk carries), held for most of the render.
Rendered playChord(PluginHost& host, int64_t frames, uint32_t seed)
{
    return renderBlocks(host, frames, 512, [seed, frames](int64_t pos, int n, MidiBlock& midi) {
        if (pos == 0)
            for (int i = 0; i < 8; i++)
                midi.add(i, 0x90, (uint8_t)(36 + (seed + 7 * i) % 60), 127);
        midi.add(n / 2, 0xB0, (uint8_t)((seed + pos / 512) % 128), (uint8_t)((pos / 512 * 37) % 128));
        midi.add(n / 2 + 1, 0xD0, (uint8_t)((pos / 512 * 53) % 128), 0);
        if (pos + n >= frames * 3 / 4 && pos < frames * 3 / 4)
            midi.add(0, 0xB0, 123, 0);
    });
}

} // namespace

// Values beyond 0..1 from the host sound exactly as the nearer end of the
// range, and one that is not a number as 0; the host reads back the held
// value.
TEST(ValueBounds, HostValuesAreHeldToTheRange)
{
    const struct {
        int id;
        float value, held;
    } cases[] = {
        {59, -1.f, 0.f},       // master gain: would invert the output
        {34, 1000.f, 1.f},     // string pan: would give +49 dBFS
        {92, 2e19f, 1.f},      // stiffness
        {26, 3.4e38f, 1.f},    // string low-pass
        {67, 3.4e38f, 1.f},    // LFO2 to noise string
        {69, 3.4e38f, 1.f},    // LFO2 to string gain
        {95, 3.4e38f, 1.f},    // wave to noise
        {33, INFINITY, 0.f},   // string gain
        {10, NAN, 0.f},        // pluck gain
        {100, -3.f, 0.f},      // a tuning value
    };
    for (const auto& c : cases) {
        Rendered out[2];
        for (int k = 0; k < 2; k++) {
            auto host = openPlugin();
            ASSERT_TRUE(host);
            applyPlayablePatch(*host);
            host->setParameter(16, 0.3f); // the horn sounds too
            host->setParameter(c.id, k == 0 ? c.value : c.held);
            EXPECT_FLOAT_EQ(host->getParameter(c.id), c.held) << c.id;
            out[k] = playChord(*host, 22050, 1);
        }
        EXPECT_TRUE(out[0].left == out[1].left && out[0].right == out[1].right) << c.id << " at " << c.value;
    }
}

// Damaged chunks (random bytes, valid chunks with flipped bits) and random
// settings within the range, each followed by a loud chord: the output is
// always finite and below a bound. The largest peak of each kind is printed.
//
// Within the range the output is loud but bounded: the saturation mode of
// the output section puts its EQ after the limiter, and the EQ's main gain
// (+12 dB at most), its low and high shelves and its balance (+24 dB for a
// shelf at most, and the two shelves overlap when their corners cross) add
// up to about +54 dB over the limited signal; renders with random settings
// have peaked at about +51 dBFS. The bound sits above that.
TEST(ValueBounds, DamagedChunksAndRandomSettingsStayBounded)
{
    constexpr double kBound = 1000.0; // +60 dBFS
#ifdef TESSARINE_SANITIZED_BUILD
    constexpr int kPerKind = 300;
#else
    constexpr int kPerKind = 1000;
#endif
    std::mt19937 rng(20261227);
    auto host = openPlugin();
    ASSERT_TRUE(host);
    applyPlayablePatch(*host);
    const std::vector<uint8_t> valid = host->getChunk(true);
    ASSERT_EQ(valid.size(), kRecord);
    const char* const kinds[] = {"random bytes", "flipped bits", "random settings"};
    for (int kind = 0; kind < 3; kind++) {
        double largest = 0.0;
        for (int i = 0; i < kPerKind; i++) {
            if (i % 100 == 0) {
                host = openPlugin();
                ASSERT_TRUE(host);
            }
            std::vector<uint8_t> chunk = valid;
            if (kind == 0) {
                for (uint8_t& b : chunk)
                    b = (uint8_t)rng();
            } else if (kind == 1) {
                for (int f = 0; f < 8; f++) {
                    const size_t bit = rng() % (kRecord * 8);
                    chunk[bit / 8] ^= (uint8_t)(1u << (bit % 8));
                }
            } else {
                std::uniform_real_distribution<float> unit(0.f, 1.f);
                for (size_t id = 0; id < 178; id++) {
                    const float v = unit(rng);
                    memcpy(&chunk[4 * id], &v, 4);
                }
            }
            ASSERT_EQ(host->setChunk(chunk, true), 1);
            const Rendered r = playChord(*host, 8192, (uint32_t)i);
            ASSERT_TRUE(r.finite()) << kinds[kind] << " " << i;
            EXPECT_LT(r.peak(), kBound) << kinds[kind] << " " << i;
            largest = std::max(largest, r.peak());
        }
        std::printf("largest peak after %d chunks of %s: %.3f (%.1f dBFS)\n", kPerKind, kinds[kind], largest,
                    20.0 * std::log10(largest));
    }
}
