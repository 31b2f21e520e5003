// The parts of the engine tuned in samples keep their time behaviour at the
// higher rates: the voices' delay lines hold a 16 Hz period, the DC trackers
// and the output EQ's shelves decay per second as they do at 44.1 kHz, the
// noise band keeps its place and level, the horn low-pass decays per second
// above 192 kHz as at 192 kHz; at 44.1 kHz all are exactly as tuned.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "CookbookBandpass3.h"
#include "CookbookHighpass.h"
#include "CubicDelay.h"
#include "EQGain3.h"
#include "ParamId.h"
#include "Random.h"
#include "RateHeld.h"
#include "VoicePatch.h"
#include "support/AudibleLowpass.h"

TEST(HighRates, DelayLinesHoldTheSameTimeAtEveryVoiceRate)
{
    // A delay of 21 ms fits the ring at every rate (8064 voice samples at
    // 384 kHz; 32256 at the 1.536 MHz of a 768 kHz host rate), and reads
    // back the impulse written that long ago instead of a wrapped slot.
    for (double voiceRate : {88200.0, 96000.0, 384000.0, 768000.0, 1536000.0}) {
        CubicDelay line;
        line.setRate(voiceRate);
        const int32_t delay = (int32_t)(0.021 * voiceRate);
        line.write(1.f);
        for (int32_t i = 1; i < delay; i++)
            line.write(0.f);
        EXPECT_FLOAT_EQ(line.readAt(delay), 1.f) << voiceRate;
        EXPECT_FLOAT_EQ(line.readAt(delay - 1), 0.f) << voiceRate;
    }
    // Each host rate's ring is the smallest power of two from 8192 on that
    // holds a 16 Hz period at the voice rate: the 44.1 and 48 kHz rings stay
    // the 8192 samples they always were.
    const struct {
        double hostRate;
        int32_t size;
    } kSizes[] = {{8000.0, 8192},    {44100.0, 8192},   {48000.0, 8192},   {88200.0, 16384},
                  {96000.0, 16384},  {176400.0, 32768}, {192000.0, 32768}, {768000.0, 131072}};
    for (const auto& k : kSizes) {
        const int32_t n = CubicDelay::sizeFor(2.0 * k.hostRate);
        EXPECT_EQ(n, k.size) << k.hostRate;
        EXPECT_GE(n, 2.0 * k.hostRate / 16.0 + 4.0) << k.hostRate;
    }
}

TEST(HighRates, DcTrackersDecayPerSecondAsAt44kHz)
{
    // The host's trackers at 44.1 kHz, the voices' at 88.2 kHz: as tuned.
    for (auto [rate, tuned] : {std::pair{44100.0, RateHeld::kTunedHostRate}, {88200.0, RateHeld::kTunedVoiceRate},
                               {22050.0, RateHeld::kTunedHostRate}}) {
        const RateHeld::DcTracker d = RateHeld::DcTracker::at(rate, tuned);
        EXPECT_EQ(d.keep, 0.997) << rate;
        EXPECT_EQ(d.take, 0.003) << rate;
    }
    // A constant input: after 1 ms the tracker has followed it as far at
    // every higher rate as at 44.1 kHz (about 12 %; unheld at 192 kHz it
    // would be 44 %).
    auto after1ms = [](double rate) {
        const RateHeld::DcTracker d = RateHeld::DcTracker::at(rate, RateHeld::kTunedHostRate);
        double state = 0.0;
        for (int i = 0; i < (int)std::lround(0.001 * rate); i++)
            state = d.keep * state + d.take * 1.0;
        return state;
    };
    for (double rate : {48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 768000.0})
        EXPECT_NEAR(after1ms(rate), after1ms(44100.0), 2e-3) << rate;
}

TEST(HighRates, HornLowPassPoleDecaysPerSecondAsAt192kHz)
{
    // A low horn note with its low-pass nearly closed. At 768 kHz the
    // polynomial's constant term alone would lower its cutoff by about 20
    // Hz (far below for the lowest notes, up to the stability edge); held,
    // the pole's fourth power (four ticks at a 768 kHz host rate take as
    // long as one at 192 kHz) is the 192 kHz pole.
    auto hornPole = [](float hostRate) {
        VoiceRig r(hostRate);
        r[ParamIds::kHornLp] = 0.05f;
        r.derive();
        r.voice->on_note_on(33, 100, true);
        return -(double)r.voice->getHornLpCoef();
    };
    const double at192 = hornPole(192000.f);
    ASSERT_GT(at192, 0.9);
    ASSERT_LT(at192, 0.9999);
    EXPECT_NEAR(std::pow(hornPole(768000.f), 4.0), at192, 1e-5);
    EXPECT_NEAR(std::pow(hornPole(384000.f), 2.0), at192, 1e-5);
}

TEST(HighRates, OutputShelvesDecayPerSecondAsAt44kHz)
{
    // The low shelf's stages (a 50 Hz corner, tuned for 44.1 kHz) settle
    // on a step in the same time at every higher rate as at 44.1 kHz, where
    // they are far from settled after 1 ms; at 44.1 kHz the run rate leaves
    // the corners as they are.
    auto stepAfter1ms = [](float rate, bool runRate) {
        EQGain3 eq;
        if (runRate)
            eq.setRunRate(rate);
        for (int i = 0; i < 5000; i++) // the gains settle at every rate
            eq.update(0.f, 12.f, 50.f, 0.f, 0.f, 7000.f);
        float y = 0.f;
        for (int i = 0; i < (int)std::lround(0.001f * rate); i++)
            y = eq.process(1.f);
        return y;
    };
    EXPECT_EQ(stepAfter1ms(44100.f, true), stepAfter1ms(44100.f, false));
    // Settled, the step reaches 0.5 (1 + 10^0.6 - 1)^2 = 7.92.
    const float at44 = stepAfter1ms(44100.f, true);
    ASSERT_LT(at44, 6.f);
    ASSERT_GT(stepAfter1ms(192000.f, false) - at44, 1.f); // unheld: a corner 4.35 times higher
    for (float rate : {48000.f, 88200.f, 96000.f, 176400.f, 192000.f, 768000.f})
        EXPECT_NEAR(stepAfter1ms(rate, true), at44, 0.02 * at44) << rate;
}

TEST(HighRates, NoiseBandKeepsItsPlaceAndLevelAbove88kHz)
{
    // The voice's noise through its band-pass at a voice rate, heard below
    // 16 kHz: from 96 to 384 kHz as loud as at the
    // 88.2 kHz of a 44.1 kHz host, for a low, a middle and a high band.
    // Unheld, the band would climb with the rate out of hearing.
    auto audibleDb = [](double voiceRate, float c0) {
        CookbookBandpass3 f;
        f.setSamplerate((float)voiceRate);
        f.setC1(0.4f);
        f.setC2(0.36f);
        f.setC0(c0);
        NoiseLcg noise;
        AudibleLowpass heard(voiceRate);
        double sum = 0.0;
        const long n = (long)(4.0 * voiceRate);
        for (long i = 0; i < n; i++) {
            const double x = heard.process(f.process((float)noise.next() / 16384.f * f.getNoiseGain()));
            sum += x * x;
        }
        return 10.0 * std::log10(sum / (double)n);
    };
    for (float c0 : {0.05f, 0.2f, 0.4f}) {
        const double at88 = audibleDb(88200.0, c0);
        for (double voiceRate : {96000.0, 192000.0, 352800.0, 384000.0})
            EXPECT_NEAR(audibleDb(voiceRate, c0), at88, 0.4) << "c0 " << c0 << " at " << voiceRate;
    }
    // Up to 88.2 kHz the noise goes in as it is.
    CookbookBandpass3 f;
    f.setSamplerate(88200.f);
    f.setC0(0.3f);
    EXPECT_EQ(f.getNoiseGain(), 1.f);
}

TEST(HighRates, LoopHighPassKeepsItsCornerInHz)
{
    // The string loop's high-pass at String HP 1 (its corner 219 Hz at the
    // 88.2 kHz voice rate of a 44.1 kHz host): its gain at 100, 219 and 1000
    // Hz is the same at every higher voice rate. Unheld, its corner would
    // climb to 950 Hz at 384 kHz.
    auto gainAt = [](float voiceRate, double hz) {
        CookbookHighpass f;
        f.setSamplerate(voiceRate);
        f.setC0(0.004f);
        f.setC1(0.5f);
        const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * hz / voiceRate), z2 = z1 * z1;
        const double b0 = f.getB0(), b1 = f.getB1(), b2 = f.getB2(), a1 = f.getA1(), a2 = f.getA2();
        return std::abs((b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2));
    };
    for (double hz : {100.0, 219.0, 1000.0})
        for (float voiceRate : {96000.f, 176400.f, 384000.f})
            EXPECT_NEAR(20.0 * std::log10(gainAt(voiceRate, hz) / gainAt(88200.f, hz)), 0.0, 0.1)
                << hz << " Hz at " << voiceRate;
}
