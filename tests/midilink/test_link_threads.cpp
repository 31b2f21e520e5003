// The link page stores links on the user-interface thread while the audio
// thread's MIDI handlers read them. Each word goes across whole; run under
// ThreadSanitizer (tools/ci.d/50-tsan.sh), a plain access on either side is
// reported as a race.
#include "LinkPageFixture.h"

#include <atomic>
#include <thread>

using LinkThreads = linktest::LinkPageTest;

TEST_F(LinkThreads, ThePageWritesLinksWhileTheHandlersReadThem)
{
    ASSERT_TRUE(open());
    CMidiSplash* page = openPage(ParamIds::kMasterGain);
    settle();
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int n = 0; !done.load(); ++n) {
            plug->on_control_change(0, (char)(n & 1 ? 7 : 9), (char)(n & 127));
            plug->on_aftertouch(0, (char)(n & 127), 0);
        }
    });
    const char* const sources[] = {"7", "at", "9", "v"};
    for (int n = 0; n < 40; ++n) {
        type(page->getCcEdit(), sources[n % 4]);
        type(page->getMinEdit(), std::to_string(n % 50));
        settle();
    }
    done = true;
    audio.join();
    const MidiLink l = link(ParamIds::kMasterGain);
    EXPECT_EQ(l.source, MidiLink::kVelocity);
    EXPECT_EQ(l.min, 39);
}
