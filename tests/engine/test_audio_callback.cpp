// The audio callback: tempo sync from the host's time info, the idle
// engine, and what a block of 0 frames does.
#include <cmath>

#include "EngineFixture.h"

namespace {

VstTimeInfo g_time;
bool g_timeAvailable = true;
int g_timeRequests = 0;

VstIntPtr VSTCALLBACK timeHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterGetTime) {
        g_timeRequests++;
        return g_timeAvailable ? (VstIntPtr)&g_time : 0;
    }
    return 0;
}

class AudioCallback : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_time = VstTimeInfo{};
        g_timeAvailable = true;
        g_timeRequests = 0;
        plug.reset(new CPlectrane(timeHost));
        plug->setSampleRate(44100.f);
        plug->setBlockSize(256);
        plug->resume();
    }
    void block(int frames = 256)
    {
        std::vector<float> l(frames), r(frames);
        float* out[2] = {l.data(), r.data()};
        plug->processReplacing(nullptr, out, frames);
    }
    MessageRecorder quiet;
    std::unique_ptr<CPlectrane> plug;
};

} // namespace

TEST_F(AudioCallback, TempoSyncFollowsAValidHostTempo)
{
    plug->_setParam(0, 0.f);   // multiple 1
    plug->_setParam(2, 0.2f);  // division 2 ("1/8")
    const float at120 = plug->params.lfo1Increment;
    EXPECT_FLOAT_EQ(at120, 256.f / 22050.f);

    g_time.flags = kVstTransportPlaying | kVstTempoValid;
    g_time.tempo = 60.0;
    block();
    EXPECT_FLOAT_EQ(plug->params.lfo1Increment, 256.f / 44100.f);
    EXPECT_FLOAT_EQ(plug->params.lastHostTempo, 60.f);

    // A tempo the host does not mark valid, or that is not a positive
    // number, is not taken.
    const float at60 = plug->params.lfo1Increment;
    for (double bad : {240.0, 0.0, -10.0, (double)NAN, (double)INFINITY}) {
        g_time.flags = kVstTransportPlaying | ((bad == 240.0) ? 0 : kVstTempoValid);
        g_time.tempo = bad;
        block();
        EXPECT_FLOAT_EQ(plug->params.lfo1Increment, at60) << bad;
    }
    g_timeAvailable = false;
    block();
    EXPECT_FLOAT_EQ(plug->params.lfo1Increment, at60);
}

TEST_F(AudioCallback, NoTimeRequestsWithoutSync)
{
    plug->_setParam(2, 0.f);
    plug->_setParam(5, 0.f);
    g_timeRequests = 0;
    block();
    EXPECT_EQ(g_timeRequests, 0);
    plug->_setParam(5, 0.5f);
    block();
    EXPECT_GT(g_timeRequests, 0);
}

TEST_F(AudioCallback, EngineIdlesOnlyWhenTheReverbIsQuietAndNoVoiceSounds)
{
    for (int id = 0; id < 178; id++)
        if (paramHasDefault(id))
            plug->_setParam(id, paramDefault(id));
    plug->_setParam(35, 0.f); // no sends: the reverb hears nothing
    plug->_setParam(45, 0.f);
    plug->_setParam(57, 1.f);
    plug->_setParam(49, 1.f); // full sustain: the note holds
    plug->_setParam(20, 1.f);
    plug->_setParam(21, 0.5f);
    plug->_setParam(37, 0.5f);
    plug->on_note_on(0, 60, 100);
    ASSERT_EQ(plug->engineIdle, 0);
    for (int b = 0; b < 3 * 44100 / 256; b++)
        block();
    // The reverb has been quiet for over a second, but a voice sounds.
    ASSERT_TRUE(plug->reverb->Idle());
    EXPECT_GT(plug->activeCount, 0);
    EXPECT_EQ(plug->engineIdle, 0);
    plug->on_control_change(0, 123, 0);
    for (int b = 0; b < 10 * 44100 / 256 && plug->activeCount > 0; b++)
        block();
    ASSERT_EQ(plug->activeCount, 0);
    block();
    EXPECT_EQ(plug->engineIdle, 1);
}

TEST_F(AudioCallback, ZeroFramesEmptiesTheQueueAndTouchesNoOutput)
{
    VstMidiEvent e{};
    e.type = kVstMidiType;
    e.byteSize = sizeof(e);
    e.midiData[0] = (char)0x90;
    e.midiData[1] = 60;
    e.midiData[2] = 100;
    struct {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[2];
    } events{1, 0, {(VstEvent*)&e, nullptr}};
    plug->processEvents((VstEvents*)&events);
    ASSERT_EQ(plug->queue.count, 1);
    float l = 7.f, r = 7.f;
    float* out[2] = {&l, &r};
    plug->processReplacing(nullptr, out, 0);
    EXPECT_EQ(plug->queue.count, 0);
    EXPECT_EQ(l, 7.f);
    EXPECT_EQ(r, 7.f);
}
