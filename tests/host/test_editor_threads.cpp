// The editor while other threads use the plug-in, as hosts do: the audio
// thread plays and automates while the user-interface thread opens the
// editor (twice without a close, as some hosts re-parent it), program and
// chunk switches arrive on two threads while a third opens, idles and
// closes, and two instances' editors live on two user-interface threads at
// once. Run under the sanitizers (the address sanitizer build of every
// test, and a thread sanitizer build of these in CI): what they find is a
// freed view reached or a count raced.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "EditorWindow.h"
#include "ParamId.h"
#include "PlayFixture.h"

namespace {

constexpr int kCycles = 40;

// Renders blocks with notes and LFO automation (whose views the editor
// marks from this thread) until told to stop.
class AudioThread {
public:
    explicit AudioThread(PluginHost& host) : host(host), worker([this] { run(); }) {}
    ~AudioThread()
    {
        stop = true;
        worker.join();
    }
    int64_t nonFinite() const { return bad.load(); }

private:
    void run()
    {
        std::vector<float> l(128), r(128);
        float* out[2] = {l.data(), r.data()};
        for (int b = 0; !stop.load(); b++) {
            MidiBlock midi;
            midi.add(0, 0x90, (uint8_t)(36 + b % 60), 127);
            if (b > 4)
                midi.add(64, 0x80, (uint8_t)(36 + (b - 4) % 60), 0);
            midi.send(host);
            host.setParameter(ParamIds::kLfo1Rate, (float)(b % 10) / 10.f);
            host.setParameter(ParamIds::kLfo2Type, (float)(b % 7) / 7.f);
            host.setParameter(ParamIds::kStringTuningFirst, (float)(b % 5) / 5.f);
            host.process(out, 128);
            for (int i = 0; i < 128; i++)
                bad += !std::isfinite(l[i]) || !std::isfinite(r[i]);
        }
    }
    PluginHost& host;
    std::atomic<bool> stop{false};
    std::atomic<int64_t> bad{0};
    std::thread worker;
};

} // namespace

// A second effEditOpen without a close closes the first editor: the views
// the audio thread marks are the new frame's, never the old one's.
TEST(EditorThreads, ASecondOpenWithoutACloseWhileTheAudioThreadPlays)
{
    auto host = openPlugin(44100.f, 128);
    ASSERT_TRUE(host);
    applyPlayablePatch(*host);
    int opened = 0;
    {
        AudioThread audio(*host);
        for (int i = 0; i < kCycles; i++) {
            opened += host->openEditor(EditorWindow::headlessParent());
            host->idleEditor();
            opened += host->openEditor(EditorWindow::headlessParent());
            host->idleEditor();
            host->idleEditor();
            if (i % 2)
                host->closeEditor();
        }
        host->closeEditor();
        EXPECT_EQ(audio.nonFinite(), 0);
    }
    EXPECT_EQ(opened, 2 * kCycles);
}

// Two threads switch programs and restore chunks (the whole bank and one
// program) while a third opens, idles and closes the editor: the preset
// menu is rebuilt on the editor's thread only. The two take turns with the
// bank itself, as a host's own program calls do (the bank is one record
// that a chunk replaces whole); the editor's thread never waits for them.
TEST(EditorThreads, ProgramAndChunkSwitchesOnTwoThreadsWhileTheEditorOpensAndCloses)
{
    auto host = openPlugin(44100.f, 128);
    ASSERT_TRUE(host);
    const std::vector<uint8_t> bank = host->getChunk(false);
    host->setProgram(3);
    const std::vector<uint8_t> program = host->getChunk(true);
    ASSERT_FALSE(bank.empty());
    ASSERT_FALSE(program.empty());

    std::atomic<bool> stop{false};
    std::mutex turns;
    std::thread programs([&] {
        for (int i = 0; !stop.load(); i++) {
            std::lock_guard<std::mutex> turn(turns);
            host->setProgram(i % 40);
        }
    });
    std::thread chunks([&] {
        for (int i = 0; !stop.load(); i++) {
            std::lock_guard<std::mutex> turn(turns);
            if (i % 8 == 0)
                host->setChunk(bank, false);
            else
                host->setChunk(program, true);
        }
    });
    int opened = 0;
    std::thread ui([&] {
        for (int i = 0; i < kCycles; i++) {
            opened += host->openEditor(EditorWindow::headlessParent());
            for (int k = 0; k < 3; k++)
                host->idleEditor();
            host->closeEditor();
        }
    });
    ui.join();
    stop = true;
    programs.join();
    chunks.join();
    EXPECT_EQ(opened, kCycles);

    // Once the switching stops, the open editor's next idle shows the
    // program in force; the plug-in still answers the host.
    ASSERT_TRUE(host->openEditor(EditorWindow::headlessParent()));
    host->setProgram(5);
    host->idleEditor();
    host->closeEditor();
    EXPECT_EQ(host->getProgram(), 5);
}

// Two instances in one process, each editor on a user-interface thread of
// its own, share the kit's fonts and the frames' bookkeeping.
TEST(EditorThreads, TwoInstancesEditorsOpenIdleAndCloseOnTwoThreadsAtOnce)
{
    auto first = openPlugin();
    auto second = openPlugin();
    ASSERT_TRUE(first && second);
    std::atomic<int> opened{0};
    auto cycle = [&](PluginHost& host) {
        for (int i = 0; i < kCycles; i++) {
            opened += host.openEditor(EditorWindow::headlessParent());
            host.setParameter(i % 178, (float)(i % 10) / 10.f);
            host.idleEditor();
            host.idleEditor();
            host.closeEditor();
        }
    };
    std::thread a([&] { cycle(*first); });
    std::thread b([&] { cycle(*second); });
    a.join();
    b.join();
    EXPECT_EQ(opened.load(), 2 * kCycles);
}
