// The plug-in plays through its binary interface: notes sound, at every
// rate and block size, and stay finite whatever the settings.
#include "PlayFixture.h"

namespace {

// A chord held for half a second, released at 0.6 s, at the given rate.
auto chordAt(float rate)
{
    return [rate](int64_t pos, int n, MidiBlock& midi) {
        const int64_t on = 0, off = (int64_t)(0.6 * rate);
        for (uint8_t note : {48, 55, 60, 64}) {
            if (on >= pos && on < pos + n)
                midi.add((int)(on - pos), 0x90, note, 100);
            if (off >= pos && off < pos + n)
                midi.add((int)(off - pos), 0x80, note, 0);
        }
    };
}

} // namespace

TEST(Plays, ChordSoundsAtEveryRateAndBlockSize)
{
    for (float rate : {22050.f, 44100.f, 48000.f, 96000.f, 192000.f}) {
        double firstRms = -1;
        for (int block : {1, 7, 64, 512, 4096}) {
            auto host = openPlugin(rate, block == 4096 ? 4096 : 512);
            ASSERT_TRUE(host);
            applyPlayablePatch(*host);
            settle(*host, (int64_t)rate, block);
            Rendered r = renderBlocks(*host, (int64_t)rate, block, chordAt(rate));
            ASSERT_TRUE(r.finite()) << rate << " " << block;
            EXPECT_GT(r.rms(), 1e-3) << rate << " " << block;
            EXPECT_LT(r.peak(), 4.0) << rate << " " << block;
            // Blocks change only the order in which the voices and the
            // denormal guard draw noise: the sound stays the same.
            if (firstRms < 0)
                firstRms = r.rms();
            else
                EXPECT_NEAR(r.rms(), firstRms, 0.05 * firstRms) << rate << " " << block;
        }
    }
}

TEST(Plays, BlockLongerThanAnnounced)
{
    auto host = openPlugin(44100.f, 64);
    ASSERT_TRUE(host);
    applyPlayablePatch(*host);
    Rendered r = renderBlocks(*host, 44100, 10000, chordAt(44100.f));
    EXPECT_TRUE(r.finite());
    EXPECT_GT(r.rms(), 1e-3);
}

TEST(Plays, LimiterHoldsTheOutputSection)
{
    auto host = openPlugin();
    ASSERT_TRUE(host);
    applyPlayablePatch(*host);
    host->setParameter(177, 1.f); // output section on
    host->setParameter(59, 1.f);
    for (float mode : {0.f, 1.f}) {
        host->setParameter(176, mode);
        Rendered r = renderBlocks(*host, 44100, 256, [](int64_t pos, int, MidiBlock& midi) {
            if (pos == 0)
                for (uint8_t n = 36; n < 68; n++)
                    midi.add(0, 0x90, n, 127);
        });
        EXPECT_TRUE(r.finite());
        EXPECT_GT(r.rms(), 1e-3);
        EXPECT_LT(r.peak(), 1.5) << mode;
        MidiBlock off;
        off.add(0, 0xB0, 123, 0).send(*host);
    }
}

TEST(Plays, ExtremeSettingsStayFinite)
{
    for (float v : {1e30f, -1e30f, 1e-30f, 2.f, -1.f, 0.f, 1.f}) {
        auto host = openPlugin(48000.f, 256);
        ASSERT_TRUE(host);
        applyPlayablePatch(*host);
        for (int id = 0; id < 178; id++)
            host->setParameter(id, v);
        Rendered r = renderBlocks(*host, 24000, 256, [](int64_t pos, int, MidiBlock& midi) {
            if (pos == 0)
                midi.add(0, 0x90, 0, 1).add(1, 0x90, 127, 127).add(2, 0x90, 60, 64);
        });
        EXPECT_TRUE(r.finite()) << v;
        // And back to normal settings, the sound returns.
        applyPlayablePatch(*host);
        Rendered after = renderBlocks(*host, 24000, 256, [](int64_t pos, int, MidiBlock& midi) {
            if (pos == 0)
                midi.add(0, 0xB0, 123, 0).add(1, 0x90, 60, 100);
        });
        EXPECT_TRUE(after.finite()) << v;
    }
}

TEST(Plays, MessyMidiStreamsLeaveNoHungNote)
{
    auto host = openPlugin();
    ASSERT_TRUE(host);
    applyPlayablePatch(*host);
    // 300 events a block, note-offs without note-ons, 32 notes and more.
    renderBlocks(*host, 44100, 512, [](int64_t pos, int, MidiBlock& midi) {
        for (int i = 0; i < 300; i++) {
            const uint8_t status = (uint8_t[]){0x90, 0x80, 0xB0, 0xE0, 0xF8, 0xA0}[i % 6];
            midi.add(i % 512, status | (i % 16), (uint8_t)((pos / 512 + i * 7) & 0xFF), (uint8_t)(i * 13));
        }
    });
    // All notes off, then the reverb and the releases die away.
    MidiBlock off;
    off.add(0, 0xB0, 123, 0).send(*host);
    host->setParameter(57, 0.f); // reverb off, so only voices can sound
    Rendered tail = renderBlocks(*host, 44100 * 12, 4096, [](int64_t, int, MidiBlock&) {});
    ASSERT_TRUE(tail.finite());
    double lastSecond = 0;
    for (size_t i = tail.left.size() - 44100; i < tail.left.size(); i++)
        lastSecond = std::max(lastSecond, (double)fabsf(tail.left[i]) + fabsf(tail.right[i]));
    EXPECT_LT(lastSecond, 1e-3);
}

TEST(Plays, TenMinutesAt96kStayFinite)
{
#ifdef TESSARINE_SANITIZED_BUILD
    GTEST_SKIP() << "ten minutes of audio take too long under the sanitizers";
#endif
    auto host = openPlugin(96000.f, 1024);
    ASSERT_TRUE(host);
    applyPlayablePatch(*host);
    // Two sustained notes a phrase, every effect on.
    const std::pair<int, float> patch[] = {{20, 1.f}, {19, 0.5f}, {21, 0.5f}, {37, 0.5f}, {49, 1.f},
                                           {53, 1.f}, {57, 1.f},  {87, 1.f},  {177, 1.f}, {86, 0.5f}};
    for (auto [id, v] : patch)
        host->setParameter(id, v);
    const int64_t frames = 10LL * 60 * 96000;
    const int block = 1024;
    std::vector<float> l(block), r(block);
    float* out[2] = {l.data(), r.data()};
    int64_t nonFinite = 0;
    double lastMinutePeak = 0;
    for (int64_t pos = 0; pos < frames; pos += block) {
        MidiBlock midi;
        const int64_t second = pos / 96000;
        if (pos % (96000LL * 20) < block) // a new phrase every 20 s, held for 18 s
            midi.add(0, 0x90, (uint8_t)(48 + second % 24), 100).add(1, 0x90, 36, 90);
        if (pos % (96000LL * 20) >= 96000LL * 18 && pos % (96000LL * 20) < 96000LL * 18 + block)
            midi.add(0, 0x80, (uint8_t)(48 + second % 24), 0).add(1, 0x80, 36, 0);
        midi.send(*host);
        host->process(out, block);
        for (int i = 0; i < block; i++) {
            nonFinite += !std::isfinite(l[i]) || !std::isfinite(r[i]);
            if (pos >= frames - 96000LL * 60)
                lastMinutePeak = std::max(lastMinutePeak, (double)fabsf(l[i]));
        }
    }
    EXPECT_EQ(nonFinite, 0);
    EXPECT_GT(lastMinutePeak, 1e-3); // still playing at the end
}

// A voice that leaving legato frees, or that a legato note-on drops from the
// poly list, is taken by a later poly note, which must pluck it afresh: its
// loudness matches the same notes played on a fresh instance.
TEST(Plays, PolyNotesAfterALegatoSwitchPluckAfresh)
{
    const struct {
        const char* name;
        std::vector<uint8_t> polyBefore; // held in poly mode before legato is switched on
        std::vector<uint8_t> after;      // played in poly mode at the end
    } cases[] = {
        {"legato note, then poly", {}, {67}},
        {"poly voices dropped by a legato note", {60, 64, 67}, {67, 71, 74}},
    };
    // `frames` frames with the notes given switched on (or off) at the start.
    auto play = [](PluginHost& host, const std::vector<uint8_t>& notes, uint8_t status, int64_t frames) {
        return renderBlocks(host, frames, 256, [&](int64_t pos, int, MidiBlock& midi) {
            if (pos == 0)
                for (uint8_t n : notes)
                    midi.add(0, status, n, 100);
        });
    };
    for (const auto& c : cases) {
        auto fresh = openPlugin();
        ASSERT_TRUE(fresh);
        applyPlayablePatch(*fresh);
        fresh->setParameter(50, 1.f); // a release of 2 s: the old notes still ring
        settle(*fresh, 44100, 256);
        const double reference = play(*fresh, c.after, 0x90, 22050).rms();
        ASSERT_GT(reference, 1e-3);

        auto host = openPlugin();
        ASSERT_TRUE(host);
        applyPlayablePatch(*host);
        host->setParameter(50, 1.f);
        settle(*host, 44100, 256);
        play(*host, c.polyBefore, 0x90, 4410);
        host->setParameter(88, 1.f); // legato
        play(*host, {60}, 0x90, 8820);
        std::vector<uint8_t> held = c.polyBefore;
        held.push_back(60);
        play(*host, held, 0x80, 4410);
        host->setParameter(88, 0.f); // poly again
        const double rms = play(*host, c.after, 0x90, 22050).rms();
        EXPECT_GT(rms, 0.7 * reference) << c.name << ": " << rms << " against " << reference;
    }
}
