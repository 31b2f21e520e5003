// The audio callback: tempo sync from the host's time info, the idle
// engine, and what a block of 0 frames does.
#include <cmath>
#include <cstring>

#include "EngineFixture.h"
#include "ParamId.h"
#include "RateHeld.h"
#include "softClip.h"

namespace {

// Drives processReplacing block by block and checks tempo sync, idling, odd block sizes and the
// samples themselves. The fixture's plug-in calls timeHost, which answers from these globals;
// tests change them between blocks, and SetUp resets them before building the plug-in. The output
// test needs no host: it lets the engine settle, copies its state into a ReferenceChain, then
// renders one more block and compares it with the chain's own result sample by sample.
VstTimeInfo g_time;
bool g_timeAvailable = true;
int g_timeRequests = 0;

VstIntPtr VSTCALLBACK timeHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterGetTime) {
        // Counted even when the answer is 0, so a refused request still shows up.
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
    // Declared before plug, so it is destroyed after it and still captures messages from the
    // plug-in's teardown.
    MessageRecorder quiet;
    std::unique_ptr<CPlectrane> plug;
};

} // namespace

TEST_F(AudioCallback, TempoSyncFollowsAValidHostTempo)
{
    plug->_setParam(0, 0.f);   // multiple 1
    plug->_setParam(2, 0.2f);  // division 2 ("1/8")
    const float at120 = plug->params.lfo1Increment;
    // An eighth at 120 BPM lasts 0.25 s, which is 22050 ticks at twice the 44100 rate; one LFO
    // cycle is 256 table steps. At 60 BPM it takes 44100 ticks.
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
        // Only 240 comes without the valid flag, so it tests the flag while the other values test
        // the number itself. Had 240 been taken, the increment would be 256 / 11025.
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
    // Cleared after the settings, so that only requests made by the block count.
    g_timeRequests = 0;
    block();
    EXPECT_EQ(g_timeRequests, 0);
    // One synced LFO is enough to need the host's time.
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
    // Keeps the reverb on, since with it off nothing makes the engine idle.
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
    // Controller 123 is MIDI's All Notes Off; it releases the held note.
    plug->on_control_change(0, 123, 0);
    for (int b = 0; b < 10 * 44100 / 256 && plug->activeCount > 0; b++)
        block();
    ASSERT_EQ(plug->activeCount, 0);
    // The loop stops after the block in which the last voice ended, so one whole block without
    // voices runs before idling is checked.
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
    // Laid out like the SDK's VstEvents, whose event array has two slots; numEvents is 1, so the
    // second stays null.
    struct {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[2];
    } events{1, 0, {(VstEvent*)&e, nullptr}};
    plug->processEvents((VstEvents*)&events);
    ASSERT_EQ(plug->queue.count, 1);
    // 7 is a marker: a write of silence would show as well as a write of sound.
    float l = 7.f, r = 7.f;
    float* out[2] = {&l, &r};
    plug->processReplacing(nullptr, out, 0);
    EXPECT_EQ(plug->queue.count, 0);
    EXPECT_EQ(l, 7.f);
    EXPECT_EQ(r, 7.f);
}

namespace {

// One host sample of the chain after the voices, worked out step by step
// from the signal path's description: decimators, tiny noise, high-pass,
// gains, DC blockers, body EQ with its wobble, pans, master gain and the
// three output modes. The reverb is off, so nothing else draws noise.
struct ReferenceChain {
    downsampler ds, dh;
    NoiseLcg noise;
    UniformRandom uniform;
    HighpassChain hs, hh;
    Smoother gs, gh, master, e1s, e2s;
    double sdc, hdc, bdc;
    int64_t wobble;
    std::vector<float> ring;
    int32_t index;
    float feedback;
    EQGain3 eqL, eqR;
    Limiter limiter;

    // Copies all state by value, random sources included, so the chain draws the same numbers as
    // the engine without disturbing it. Build it right before the block to be compared.
    explicit ReferenceChain(const CPlectrane& p)
        : ds(p.stringDecimator), dh(p.hornDecimator), noise(p.noise), uniform(p.random), hs(p.stringHighpass),
          hh(p.hornHighpass), gs(p.stringGainSmoother), gh(p.hornGainSmoother), master(p.masterGainSmoother),
          e1s(p.eq1Smoother), e2s(p.eq2Smoother), sdc(p.stringDcState), hdc(p.hornDcState), bdc(p.bodyDcState),
          wobble(p.bodyWobbleCounter), ring(p.bodyRing, p.bodyRing + 8192), index(p.bodyRingIndex),
          feedback(p.bodyFeedback), eqL(p.outputEqL), eqR(p.outputEqR), limiter(p.limiter)
    {
    }

    // Ids: 51/52 body EQ, 33/43 gains, 34/44 pans, 59 master, 174 drive;
    // mode 0 off, 1 EQ then limiter, 2 saturation.
    void tick(const float* c, float drive, int mode, float rate, float& outL, float& outR)
    {
        // The DC blockers: 0.997 per sample at 44.1 kHz, as fast per second
        // at the rate.
        const RateHeld::DcTracker dc = RateHeld::DcTracker::at(rate, RateHeld::kTunedHostRate);
        float s = ds.process(0.f, 0.f), h = dh.process(0.f, 0.f);
        const float d = noise.next() * (1.f / 16384.f) * 1e-5f;
        s = hs.process(s + d);
        h = hh.process(h + d);
        s *= gs.lowpass(c[33], 5.f);
        h *= gh.lowpass(c[43], 5.f);
        sdc = dc.keep * sdc + dc.take * s;
        s = (float)(s - sdc);
        hdc = dc.keep * hdc + dc.take * h;
        h = (float)(h - hdc);

        const float angle = 6.2831855f / rate * 0.1743f * (float)wobble;
        const float w = (float)(1.0 - 0.212366 * sin((double)angle));
        wobble++;
        const double period = 2.0 * rate / 0.1743;
        if (wobble > (int64_t)period)
            wobble = (int64_t)(wobble - period);
        const float e1 = e1s.smooth(c[51]), e2 = e2s.smooth(c[52]);
        const float m = 2.f * w * e1, r = rate / 44100.f;
        const float q = (float)((uniform.unit() - 0.5) * 1e-5);
        ring[index] = s + h + 0.8f * feedback - 0.4f * (1.f - e2) * feedback + q;
        index = (index - 1) & 8191;
        float sum = 0.f;
        for (float delay : {(4 + 120 * m) * r, (3 + 84 * m) * r, (2 + 43 * m) * r, (1 + 25 * m) * r}) {
            float pos = index + delay;
            if (pos < 0.f)
                pos += 8192.f;
            const int i = (int)pos;
            const float f = pos - i;
            const double ym1 = ring[(i - 1) & 8191], y0 = ring[i & 8191];
            const double y1 = ring[(i + 1) & 8191], y2 = ring[(i + 2) & 8191];
            sum += (float)(((((y0 - y1) * 3 - ym1 + y2) * 0.5 * f + (2 * y1 + ym1 - 0.5 * (5 * y0 + y2))) * f +
                            0.5 * (y1 - ym1)) * f +
                           y0);
        }
        float b = 0.25f * sum;
        bdc = dc.keep * bdc + dc.take * b;
        b = (float)(b - bdc);
        feedback = b;
        const float bs = s + 1.6f * e2 * b, bh = h + 1.6f * e2 * b;
        outL = (1.f - c[34]) * bs + (1.f - c[44]) * bh;
        outR = c[34] * bs + c[44] * bh;

        const float g = master.smooth(c[59]);
        if (mode == 0) {
            outL *= g;
            outR *= g;
        } else if (mode == 1) {
            float dl = 1.9f * eqL.process(outL * 1.4f), dr = 1.9f * eqR.process(outR * 1.4f);
            limiter.process(dl, dr);
            outL = g * dl;
            outR = g * dr;
        } else {
            const float k = (drive + 0.5f) * 2.1f;
            float dl = softClip(k * outL), dr = softClip(k * outR);
            limiter.process(dl, dr);
            outL = g * eqL.process(dl);
            outR = g * eqR.process(dr);
        }
    }
};

} // namespace

TEST(OutputChain, BodyEqPansAndOutputModesFollowTheSignalPath)
{
    MessageRecorder quiet;
    for (int mode = 0; mode < 3; mode++) {
        std::unique_ptr<CPlectrane> plug(new CPlectrane(nullptr));
        // Not 44100, so that the scaling of the body delays by rate is tested too.
        const float rate = 48000.f;
        plug->setSampleRate(rate);
        plug->setBlockSize(64);
        plug->resume();
        const std::pair<int, float> settings[] = {
            {53, 1.f}, {86, 1.f}, {51, 0.6f}, {52, 0.7f}, {33, 0.9f}, {43, 0.8f}, {34, 0.3f}, {44, 0.8f},
            {57, 0.f}, {59, 0.9f}, {177, mode ? 1.f : 0.f}, {176, mode == 2 ? 1.f : 0.f}, {174, 0.7f},
            {170, 0.6f}, {175, 0.4f}};
        for (auto [id, v] : settings)
            plug->_setParam(id, v);
        plug->engineIdle = 0; // with the reverb off nothing makes it idle again
        std::vector<float> l(64), r(64);
        float* out[2] = {l.data(), r.data()};
        // High-pass and output EQ coefficients in place, the limiter's
        // look-ahead filled.
        for (int b = 0; b < 6; b++)
            plug->processReplacing(nullptr, out, 64);

        // Taken between blocks, when both sides stand at the same sample.
        ReferenceChain ref(*plug);
        plug->processReplacing(nullptr, out, 64);
        for (int i = 0; i < 64; i++) {
            float wantL, wantR;
            ref.tick(plug->params.cells, 0.7f, mode, rate, wantL, wantR);
            // Guards against a pass in which both sides are merely silent.
            ASSERT_NE(wantL, 0.f) << "mode " << mode << " sample " << i;
            // Allows only 4 units in the last place, so the reference must keep its float and
            // double steps and their order.
            ASSERT_FLOAT_EQ(l[i], wantL) << "mode " << mode << " sample " << i;
            ASSERT_FLOAT_EQ(r[i], wantR) << "mode " << mode << " sample " << i;
        }
    }
}

TEST_F(AudioCallback, BlockSizeOfZeroOrBelowKeepsUsableBuffers)
{
    for (int announced : {0, -5}) {
        plug->setBlockSize(announced);
        EXPECT_GE(plug->workBufferFrames, 1) << announced;
        plug->on_note_on(0, 60, 100);
        std::vector<float> l(300), r(300);
        float* out[2] = {l.data(), r.data()};
        plug->processReplacing(nullptr, out, 300); // longer than the buffers: sliced
        for (int i = 0; i < 300; i++)
            ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i]));
    }
}

TEST_F(AudioCallback, EngineIdlesAfterALegatoNoteHasDied)
{
    for (int id = 0; id < 178; id++)
        if (paramHasDefault(id))
            plug->_setParam(id, paramDefault(id));
    const std::pair<int, float> pluck[] = {{7, 0.5f}, {8, 0.3f}, {9, 0.3f}, {10, 0.8f}, {33, 0.7f},
                                           {59, 0.8f}, {35, 0.f}, {45, 0.f}, {57, 1.f}, {88, 1.f},
                                           {48, 0.3f}, {49, 0.f}}; // decays to silence
    for (auto [id, v] : pluck)
        plug->_setParam(id, v);
    // No note-off is ever sent.
    plug->on_note_on(0, 60, 100); // held: only the follower can end it
    ASSERT_EQ(plug->legatoVoiceActive, 1);
    // Gives up after about 20 seconds of audio; the assertion below tells a finished voice from a
    // timeout.
    for (int b = 0; b < 20 * 44100 / 256 && !(plug->voices[0].flags & CVoice::kFinished); b++)
        block();
    ASSERT_TRUE(plug->voices[0].flags & CVoice::kFinished);
    for (int b = 0; b < 2 * 44100 / 256; b++)
        block();
    // Idling therefore cannot depend on this flag being cleared.
    EXPECT_EQ(plug->legatoVoiceActive, 1); // the voice leaves its flag up
    EXPECT_EQ(plug->engineIdle, 1);
}

// The decimators run ahead of the rest of the chain; where the engine falls
// idle inside a block they must stop at that sample, as they do when the
// block ends there. Once the voices are done only the chain draws noise, so
// the tail of a phrase renders the same in single frames and in blocks, up
// to and past the sample where the reverb falls quiet and the engine idles.
TEST_F(AudioCallback, FallingIdleInsideABlockRendersAsInSingleFrames)
{
    using namespace ParamIds;
    const std::pair<int, float> patch[] = {
        {kPluckSymm, 0.5f}, {kPluckWidth, 0.3f}, {kPluckFloor, 0.3f}, {kPluckGain, 0.8f}, {kStringGain, 0.7f},
        {kMasterGain, 0.8f}, {kStringFx, 0.6f},  {kHornFx, 0.6f},     {kFxOn, 1.f},       {kEqOn, 1.f},
        {kEqAb, 1.f},        {kEnvD, 0.1f},      {kEnvS, 0.f},        {kHornGain, 0.f}};
    constexpr int32_t kBlock = 512;
    struct Tail {
        std::vector<float> out;
        int32_t idleAt = -1; // in frames after the voices ended
        downsampler strings, horns;
    };
    Tail tails[2];
    for (int k = 0; k < 2; k++) {
        plug.reset(new CPlectrane(timeHost));
        plug->setSampleRate(44100.f);
        plug->setBlockSize(kBlock);
        plug->resume();
        for (int id = 0; id < 178; id++)
            if (paramHasDefault(id))
                plug->_setParam(id, paramDefault(id));
        for (auto [id, v] : patch)
            plug->_setParam(id, v);
        std::vector<float> l(kBlock), r(kBlock);
        plug->on_note_on(0, 48, 127);
        for (int b = 0; b < 40 || plug->activeCount > 0; b++) {
            if (b == 20)
                plug->on_note_off(0, 48, 0);
            float* out[2] = {l.data(), r.data()};
            plug->processReplacing(nullptr, out, kBlock);
            ASSERT_LT(b, 1000);
        }
        ASSERT_EQ(plug->engineIdle, 0);
        // The tail in single frames (k = 0) or in blocks (k = 1).
        const int32_t frames = k == 0 ? 1 : kBlock;
        Tail& t = tails[k];
        for (int32_t at = 0; at < 200 * kBlock; at += frames) {
            float* out[2] = {l.data(), r.data()};
            plug->processReplacing(nullptr, out, frames);
            t.out.insert(t.out.end(), l.begin(), l.begin() + frames);
            t.out.insert(t.out.end(), r.begin(), r.begin() + frames);
            if (t.idleAt < 0 && plug->engineIdle)
                t.idleAt = at;
        }
        t.strings = plug->stringDecimator;
        t.horns = plug->hornDecimator;
    }
    // In single frames the sample where the engine fell idle is known: it
    // lies inside a chunk of the decimators in the blocks' render.
    ASSERT_GT(tails[0].idleAt, 0);
    EXPECT_NE(tails[0].idleAt % 64, 63);
    EXPECT_NE(tails[0].idleAt % kBlock, kBlock - 1);
    EXPECT_EQ(tails[1].idleAt, tails[0].idleAt / kBlock * kBlock);
    // Frames in single calls come as left, right pairs; blocks as a block of
    // left samples, then of right ones.
    size_t differ = 0;
    for (size_t i = 0; i < tails[0].out.size() / 2; i++) {
        const size_t b = i / kBlock * 2 * kBlock + i % kBlock;
        differ += std::memcmp(&tails[0].out[2 * i], &tails[1].out[b], sizeof(float)) != 0;
        differ += std::memcmp(&tails[0].out[2 * i + 1], &tails[1].out[b + kBlock], sizeof(float)) != 0;
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(std::memcmp(&tails[0].strings, &tails[1].strings, sizeof(downsampler)), 0);
    EXPECT_EQ(std::memcmp(&tails[0].horns, &tails[1].horns, sizeof(downsampler)), 0);
}
