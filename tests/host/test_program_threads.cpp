// Program changes from the host's user-interface thread while its audio
// thread renders notes, and instances constructed on several threads at
// once. The voices belong to the audio thread: a program change leaves
// their fast release and line clearing to the start of the next block. Run
// under the sanitizers (the address sanitizer build of every
// test, and a thread sanitizer build of this one in CI).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

namespace {

// More preset files than the bank has programs, added to the process's
// presets folder for the life of the object.
class CrowdedPresetsFolder {
public:
    explicit CrowdedPresetsFolder(int files)
    {
        const char* data = getenv("XDG_DATA_HOME");
        folder_ = std::string(data ? data : "") + "/Kestrune Data/Presets/Tessarine/";
        for (int k = 0; k < files; k++) {
            char name[32];
            snprintf(name, sizeof name, "zz Extra %03d", k);
            std::string xml = "<SETTINGS><PRESET name=\"" + std::string(name) + "\">";
            for (int id = 0; id < 178; id++)
                xml += "<SET value=\"" + std::to_string((double)((k + id) % 600) / 600.0) + "\"/>";
            xml += "</PRESET></SETTINGS>";
            paths_.push_back(folder_ + name + ".xml");
            std::ofstream(paths_.back(), std::ios::binary) << xml;
        }
    }
    ~CrowdedPresetsFolder()
    {
        for (const std::string& p : paths_)
            std::remove(p.c_str());
    }
    bool written() const { return !paths_.empty() && std::ifstream(paths_.back()).good(); }

private:
    std::string folder_;
    std::vector<std::string> paths_;
};

} // namespace

// Hosts load projects with many instances, some on several threads: each
// instance constructed at the same time as others reads the presets folder
// (here 600 files, more than the bank holds) into exactly the bank a lone
// instance gets.
TEST(ProgramThreads, InstancesConstructedAtOnceEachGetTheirWholeBank)
{
    auto installer = openPlugin(); // installs the factory presets
    ASSERT_TRUE(installer);
    CrowdedPresetsFolder crowd(600);
    ASSERT_TRUE(crowd.written());
    auto alone = openPlugin();
    ASSERT_TRUE(alone);
    const std::vector<uint8_t> bank = alone->getChunk(false);
    std::string last;
    ASSERT_TRUE(alone->programNameIndexed(511, &last));
    EXPECT_EQ(last.substr(0, 9), "zz Extra ") << "the folder fills all 512 programs";
    alone.reset();

#ifdef TESSARINE_SANITIZED_BUILD
    constexpr int kThreads = 4, kEach = 2;
#else
    constexpr int kThreads = 6, kEach = 4;
#endif
    std::atomic<int> ready{0}, wrongBanks{0}, failedLoads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([&] {
            ready++;
            while (ready.load() < kThreads)
                std::this_thread::yield();
            for (int i = 0; i < kEach; i++) {
                std::string error;
                auto host = PluginHost::load(TESSARINE_PLUGIN_PATH, &error);
                if (!host) {
                    failedLoads++;
                    continue;
                }
                host->open();
                if (host->getChunk(false) != bank)
                    wrongBanks++;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failedLoads.load(), 0);
    EXPECT_EQ(wrongBanks.load(), 0) << "of " << kThreads * kEach << " instances";
}
