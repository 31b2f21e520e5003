#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "revmodel.h"

namespace {

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The 44100 Hz lengths of the left combs and all-passes.
const int kLeftCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1616};
const int kLeftAllpasses[4] = {556, 441, 341, 225};

// GoogleTest builds a new fixture for each test, so settings and tails never carry over from one
// test to another.
struct Reverb : ::testing::Test {
    std::unique_ptr<revmodel> rev = std::make_unique<revmodel>();

    void SetUp() override
    {
        rev->mute();
        rev->updateSamplerate(true, 44100.f);
    }

    // Runs frames of a constant input pair, returning the last output.
    std::pair<float, float> run(long frames, float l = 0.f, float r = 0.f)
    {
        // State carries over between calls: run(44100) followed by run(1) is the same as 44101
        // frames in a row.
        float oL = 0.f, oR = 0.f;
        for (long i = 0; i < frames; i++)
            rev->processmix(l, r, oL, oR);
        return {oL, oR};
    }
};

} // namespace

TEST_F(Reverb, ConstructionSettings)
{
    EXPECT_FLOAT_EQ(rev->getWetDirect(), 1.0f);
    EXPECT_EQ(rev->getWetCross(), 0.f);
    EXPECT_EQ(rev->getdry(), 0.f);
    for (int ch = 0; ch < 2; ch++) {
        for (int i = 0; i < 8; i++) {
            // Matches a room size of 0.5 on the scale tested further down, where 0 gives 0.7 and 1
            // gives 0.98. Likewise a damp of 0.5 gives 0.2.
            EXPECT_FLOAT_EQ(rev->getComb(ch, i).getfeedback(), 0.84f);
            EXPECT_FLOAT_EQ(rev->getComb(ch, i).getdamp(), 0.2f);
            EXPECT_FLOAT_EQ(rev->getComb(ch, i).getundamp(), 0.8f);
        }
        for (int j = 0; j < 4; j++)
            EXPECT_EQ(rev->getAllpass(ch, j).getfeedback(), 0.5f);
    }
}

TEST_F(Reverb, LinesKeepTheirTimeAtEveryRate)
{
    // Each line holds as long a time at every rate as at 44100 Hz, the
    // right channel's 23 extra samples included: within a sample.
    for (float rate : {22050.f, 48000.f, 88200.f, 96000.f, 176400.f, 192000.f, 768000.f}) {
        SCOPED_TRACE(rate);
        rev->updateSamplerate(true, rate);
        EXPECT_EQ(rev->getSilentLimit(), (int64_t)rate);
        const double scale = rate / 44100.0;
        for (int i = 0; i < 8; i++) {
            EXPECT_NEAR(rev->getComb(0, i).getsize(), kLeftCombs[i] * scale, 1.0 + scale);
            EXPECT_NEAR(rev->getComb(1, i).getsize(), (kLeftCombs[i] + 23) * scale, 1.0 + scale);
        }
        for (int j = 0; j < 4; j++) {
            EXPECT_NEAR(rev->getAllpass(0, j).getsize(), kLeftAllpasses[j] * scale, 1.0 + scale);
            EXPECT_NEAR(rev->getAllpass(1, j).getsize(), (kLeftAllpasses[j] + 23) * scale, 1.0 + scale);
        }
        // The damping falls as fast per second: 0.2 per sample at 44100 Hz.
        EXPECT_NEAR(std::pow(rev->getComb(0, 0).getdamp(), scale), 0.2, 1e-6);
    }
    // Back at 44100 Hz, the tuning's own lengths and damping.
    rev->updateSamplerate(true, 44100.f);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(rev->getComb(1, i).getsize(), kLeftCombs[i] + 23);
    EXPECT_EQ(rev->getComb(0, 0).getdamp(), 0.2f);
}

TEST_F(Reverb, DecaysInTheSameTimeAtEveryRate)
{
    // The tail of a 10 ms burst of 440 Hz falls to -40 dB (in 10 ms
    // windows) as long after it at the high rates as at 44.1 kHz.
    auto timeTo40dB = [](float rate) {
        revmodel r;
        r.updateSamplerate(true, rate);
        const int window = (int)(0.01f * rate);
        float oL = 0.f, oR = 0.f;
        double peak = 0.0, last = 0.0;
        for (int w = 0; w < 400; w++) {
            double e = 0.0;
            for (int i = 0; i < window; i++) {
                const float x = w == 0 ? (float)std::sin(2.0 * M_PI * 440.0 * i / rate) : 0.f;
                r.processmix(x, x, oL, oR);
                e += (double)oL * oL;
            }
            peak = std::max(peak, e);
            if (e > peak * 1e-4)
                last = (w + 1) * 0.01;
        }
        return last;
    };
    const double at44 = timeTo40dB(44100.f);
    ASSERT_GT(at44, 0.5);
    for (float rate : {48000.f, 88200.f, 96000.f, 176400.f, 192000.f})
        EXPECT_NEAR(timeTo40dB(rate), at44, 0.05 * at44) << rate;
}

TEST_F(Reverb, LengthTableAt44100)
{
    rev->updateSamplerate(false, 44100.f);
    for (int i = 0; i < 8; i++) {
        // The table interleaves the channels, left at even and right at odd indices: combs in 0 to
        // 15, all-passes in 16 to 23.
        EXPECT_EQ(rev->getLength(2 * i), kLeftCombs[i]);
        EXPECT_EQ(rev->getLength(2 * i + 1), kLeftCombs[i] + 23);
    }
    for (int j = 0; j < 4; j++) {
        EXPECT_EQ(rev->getLength(16 + 2 * j), kLeftAllpasses[j]);
        EXPECT_EQ(rev->getLength(16 + 2 * j + 1), kLeftAllpasses[j] + 23);
    }
}

// An impulse reaches each output first through the shortest comb, the four
// all-passes passing its first sample unchanged (four sign flips).
TEST_F(Reverb, FirstEchoArrivesAfterTheShortestComb)
{
    float oL = 0.f, oR = 0.f;
    // The impulse is frame 0, so a line of 1116 samples returns it at frame 1116, and the right
    // one, 23 longer, at frame 1139.
    rev->processmix(1.f, 1.f, oL, oR);
    EXPECT_EQ(oL, 0.f);
    EXPECT_EQ(oR, 0.f);
    for (int frame = 1; frame <= 1139; frame++) {
        rev->processmix(0.f, 0.f, oL, oR);
        if (frame < 1116) {
            ASSERT_EQ(oL, 0.f) << frame;
        } else if (frame == 1116) {
            // The input sum of 2 times the input gain of 0.015, at a direct wet level of 1.
            EXPECT_FLOAT_EQ(oL, 0.03f);
        }
        if (frame < 1139) {
            ASSERT_EQ(oR, 0.f) << frame;
        }
    }
    EXPECT_FLOAT_EQ(oR, 0.03f);
}

TEST_F(Reverb, WidthAndDryMix)
{
    // Width 0 shares the wet signal equally between both sides; width 1 keeps each side to itself.
    rev->setwidth(0.f);
    EXPECT_FLOAT_EQ(rev->getWetDirect(), 0.5f);
    EXPECT_FLOAT_EQ(rev->getWetCross(), 0.5f);
    rev->setwidth(1.f);
    EXPECT_FLOAT_EQ(rev->getWetDirect(), 1.0f);
    EXPECT_EQ(rev->getWetCross(), 0.f);

    // With the wet part off only the dry path is heard: the left passes unchanged, the right is
    // raised by 1.2, so 0.5 becomes 0.6.
    rev->setwet(0.f);
    rev->setdry(1.f);
    float oL, oR;
    rev->processmix(0.25f, 0.5f, oL, oR);
    EXPECT_FLOAT_EQ(oL, 0.25f);
    EXPECT_FLOAT_EQ(oR, 0.6f);
}

TEST_F(Reverb, SetterScalingAndLoopGainClamp)
{
    // Feedback is 0.7 + 0.28 * room and damping 0.4 * damp, both held within 0 to 0.99. Room 5
    // would give 2.1 and is held at 0.99; room -10 would give -2.1 and is held at 0.
    struct Case {
        float room, damp, feedback, dampStored;
    } cases[] = {
        {1.f, 2.f, 0.98f, 0.8f},            // the largest values the engine passes
        {0.f, 0.f, 0.7f, 0.f},
        {5.f, 3.f, 0.99f, 0.99f},           // held below a loop gain of 1
        {-10.f, -1.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        rev->setroomsize(c.room);
        rev->setdamp(c.damp);
        EXPECT_FLOAT_EQ(rev->getComb(0, 3).getfeedback(), c.feedback);
        EXPECT_FLOAT_EQ(rev->getComb(1, 7).getdamp(), c.dampStored);
        EXPECT_FLOAT_EQ(rev->getComb(1, 7).getundamp(), 1.f - c.dampStored);
    }
    // Non-finite settings are refused.
    rev->setroomsize(0.5f);
    const float room = rev->getroomsize();
    // Infinities are refused like NaN, not clamped to the nearest limit: the earlier room size
    // must survive.
    for (float bad : {kNan, kInf, -kInf}) {
        rev->setroomsize(bad);
        rev->setdamp(bad);
        rev->setwet(bad);
        rev->setdry(bad);
        rev->setwidth(bad);
    }
    EXPECT_EQ(rev->getroomsize(), room);
    EXPECT_TRUE(std::isfinite(rev->getdamp()));
    EXPECT_TRUE(std::isfinite(rev->getWetDirect()));
    EXPECT_TRUE(std::isfinite(rev->getdry()));
}

// Settings beyond their range are held where the tail still dies away.
TEST_F(Reverb, ClampedSettingsDecay)
{
    // Held at a feedback of 0.99 with no damping, the slowest decay the limits allow.
    rev->setroomsize(100.f);
    rev->setdamp(-100.f);
    float oL, oR;
    rev->processmix(10.f, 10.f, oL, oR);
    float early = 0.f, late = 0.f;
    for (long i = 0; i < 400000; i++) {
        rev->processmix(0.f, 0.f, oL, oR);
        const float m = std::fmax(std::fabs(oL), std::fabs(oR));
        if (i < 20000)
            early = std::fmax(early, m);
        else if (i >= 380000)
            late = std::fmax(late, m);
    }
    // Still ringing (not blown up and cleared), but well below its start.
    EXPECT_GT(late, 0.f);
    // The longest comb, 1639 samples on the right, goes round about 232 times in 380000 frames,
    // and 0.99 to the power 232 is about 0.1, which leaves a margin below 0.2.
    EXPECT_LT(late, 0.2f * early) << early;
}

TEST_F(Reverb, IdleAfterOneSecondOfSilence)
{
    // The count must exceed the limit, so exactly 44100 silent frames are not enough and the next
    // one tips it.
    auto out = run(44100);
    EXPECT_EQ(out.first, 0.f);
    EXPECT_EQ(out.second, 0.f);
    EXPECT_FALSE(rev->Idle());
    run(1);
    EXPECT_TRUE(rev->Idle());

    rev->setNotIdle();
    EXPECT_FALSE(rev->Idle());

    // At 48 kHz the limit is 48000 frames.
    rev->updateSamplerate(true, 48000.f);
    // Restarts the count, so that the 48000 frames below are measured from zero.
    rev->setNotIdle();
    run(48000);
    EXPECT_FALSE(rev->Idle());
    run(1);
    EXPECT_TRUE(rev->Idle());
}

TEST_F(Reverb, OnlyLoudLeftOutputOrLoudInputRestartsTheCount)
{
    rev->setwet(0.f);
    rev->setdry(1.f);
    run(44101);
    ASSERT_TRUE(rev->Idle());
    // A loud right output alone does not count.
    run(1, 0.f, 0.001f);
    EXPECT_TRUE(rev->Idle());
    // A loud left output does.
    run(1, 0.001f, 0.f);
    EXPECT_FALSE(rev->Idle());

    // An input sum above 0.1 / 0.015 restarts it even with a quiet output.
    rev->setdry(0.f);
    // With wet and dry both at 0 the output is silent, so only the input can restart the count: 7
    // * 0.015 = 0.105, just above 0.1.
    run(44101);
    ASSERT_TRUE(rev->Idle());
    run(1, 7.f, 0.f);
    EXPECT_FALSE(rev->Idle());
}

TEST_F(Reverb, NonFiniteInputIsClearedAway)
{
    // Some dry signal sends the bad input straight to the output as well as into the lines.
    rev->setdry(0.5f);
    // 1e38 is finite, and so is the sum of both channels, 2e38, so this case tests huge values
    // rather than infinite ones.
    for (float bad : {kNan, kInf, -kInf, 1e38f}) {
        SCOPED_TRACE(bad);
        run(100, 0.3f, -0.2f);
        float oL, oR;
        rev->processmix(bad, bad, oL, oR);
        EXPECT_TRUE(std::isfinite(oL) && std::isfinite(oR));
        // Long enough for the longest comb, 1639 samples, to come round three times, so a bad
        // value left in a line would show up.
        for (int i = 0; i < 5000; i++) {
            rev->processmix(0.3f, -0.2f, oL, oR);
            ASSERT_TRUE(std::isfinite(oL) && std::isfinite(oR)) << i;
        }
    }
    rev->mute();
    auto out = run(10);
    EXPECT_EQ(out.first, 0.f);
}
