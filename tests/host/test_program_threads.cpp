// Program changes from the host's user-interface thread while its audio
// thread renders notes. The voices belong to the audio thread: a program
// change leaves their fast release and line clearing to the start of the
// next block. Run under the sanitizers (the address sanitizer build of every
// test, and a thread sanitizer build of this one in CI).
#include <atomic>
#include <thread>

#include "PlayFixture.h"

TEST(ProgramThreads, ProgramChangesWhileTheAudioThreadRenders)
{
    auto host = openPlugin(44100.f, 128);
    ASSERT_TRUE(host);
    applyPlayablePatch(*host);
#ifdef TESSARINE_SANITIZED_BUILD
    constexpr int kChanges = 300;
#else
    constexpr int kChanges = 2000;
#endif
    std::atomic<int> blocks{0};
    std::atomic<bool> done{false};
    std::thread ui([&] {
        while (blocks.load() < 4)
            std::this_thread::yield();
        // Named programs, empty ones and numbers out of range, with a
        // value set in between as a host's automation lane would.
        for (int i = 0; i < kChanges; i++) {
            host->setProgram((i * 7) % 600 - 40);
            host->setParameter(10, (float)(i % 10) / 10.f);
        }
        done = true;
    });
    std::vector<float> l(128), r(128);
    float* out[2] = {l.data(), r.data()};
    int64_t nonFinite = 0;
    for (int b = 0; !done.load() || b < 8; b++) {
        MidiBlock midi;
        if (b % 3 == 0)
            midi.add(b % 128, 0x90, (uint8_t)(40 + b % 40), 100);
        if (b % 3 == 2)
            midi.add(0, 0x80, (uint8_t)(40 + (b - 2) % 40), 0).add(1, 0xC0, (uint8_t)(b % 50), 0);
        midi.send(*host);
        host->process(out, 128);
        for (int i = 0; i < 128; i++)
            nonFinite += !std::isfinite(l[i]) || !std::isfinite(r[i]);
        blocks++;
    }
    ui.join();
    EXPECT_EQ(nonFinite, 0);
}

// A host that opens several instances side by side (a project's tracks
// loaded on threads of their own): each instance reads the presets folder
// into its bank, and every bank holds the same programs as one instance
// opened alone.
TEST(ProgramThreads, InstancesOpenedSideBySideReadTheWholePresetsFolder)
{
    std::vector<std::string> alone;
    {
        auto host = openPlugin();
        ASSERT_TRUE(host);
        for (int p = 0; p < host->effect()->numPrograms; p++) {
            std::string name;
            host->programNameIndexed(p, &name);
            alone.push_back(name);
        }
    }
    ASSERT_FALSE(alone[0].empty());
    constexpr int kInstances = 8;
    std::vector<std::vector<std::string>> banks(kInstances);
    std::vector<std::thread> threads;
    for (int i = 0; i < kInstances; i++)
        threads.emplace_back([&banks, i, n = alone.size()] {
            std::string error;
            auto host = PluginHost::load(TESSARINE_PLUGIN_PATH, &error);
            if (!host)
                return;
            host->open();
            for (size_t p = 0; p < n; p++) {
                std::string name;
                host->programNameIndexed((int32_t)p, &name);
                banks[i].push_back(name);
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kInstances; i++)
        EXPECT_EQ(banks[i], alone) << "instance " << i;
}
