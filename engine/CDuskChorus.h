// The engine's stereo chorus. Each channel splits its input at 233 Hz: the
// part above runs through a delay that a slowly wandering LFO sweeps, with a
// small random jitter, the part below and a little of the direct signal pass
// undelayed. Both channels feed their outputs back into themselves and,
// through two more delay lines, into each other. Its settings are fixed
// (setDefault); no parameter reaches them.
//
// Random source: the jitter and the input noise draw from a UniformRandom
// that the owner supplies (constructor or setRandom) and that must outlive
// the chorus; the plug-in passes its own instance's generator. Without one
// (nullptr) the jitter and the noise are 0.
#pragma once

#include <cstdint>
#include <memory>

#include "Random.h"

class CDuskChorus {
public:
    static constexpr int32_t kLineSize = 16384;
    static constexpr int32_t kLineMask = kLineSize - 1;

    // One delay line of the chorus.
    struct ChorusLine {
        int32_t writeIndex = 0;
        float samples[kLineSize] = {};
    };

    // The LFO's counter and rates. The counter is 64 bits wide: the wrap
    // period exceeds 2^31 samples at rates from about 46.7 kHz on.
    struct ChorusLfo {
        int64_t counter = 0;
        float period = 2025040128.0f; // count at which the counter wraps
        float phaseInc = 6.2831855f / 44100.f;
        float rate = 4.0f;            // Hz
        float sampleRate = 44100.f;
    };

    // A one-pole low-pass: value moves by (target - value) * coef.
    struct OnePole {
        float value = 0.f;
        float sampleRate = 44100.f; // stored only
        float coef = 0.f;
    };

    explicit CDuskChorus(UniformRandom* random = nullptr);
    ~CDuskChorus();
    CDuskChorus(const CDuskChorus&) = delete;
    CDuskChorus& operator=(const CDuskChorus&) = delete;

    void setRandom(UniformRandom* random) { rng = random; }

    // Rate-dependent set-up (whole Hz); the LFO period is renewed by
    // setDefault. Rates are held between kMinRate and kMaxRate, where the
    // longest delay still fits the lines.
    void updateSampleRate(unsigned int rate);
    // The fixed settings: LFO at 4 Hz, depth 1, delay 0.02, breath 1.
    void setDefault();

    // One host sample; returns the output pair, valid until the next call.
    const float* tick(float L, float R)
    {
        const float u = draw();
        return tickWith(L, R, u, nextLfo());
    }
    // The tick's uniform draw, in [-0.5, 0.5) (0 without a generator): a
    // caller that runs the chorus behind other users of the generator takes
    // the draws in their order first and hands each to its tick.
    float draw() { return rng ? (float)(rng->unit() - 0.5) : 0.f; }
    void tick(float L, float R, float& left, float& right)
    {
        const float* out = tick(L, R);
        left = out[0];
        right = out[1];
    }
    // The LFO's values of the next n ticks, worked out ahead (it depends on
    // nothing but its counter), and a tick with its draw and its LFO value
    // given.
    void lfoAhead(float* values, int32_t n);
    const float* tickWith(float L, float R, float u, float lfoNow);

    // Zeroes the lines, the filters and the outputs. Nothing in normal use
    // calls it; tick does when its output stops being finite, so that a
    // non-finite input cannot keep circulating in the feedback paths.
    void clear();

    float getDelayScale() const { return delayScale; }
    float getDelay1() const { return delay1; }
    float getDelay2() const { return delay2; }
    float getMinDelay() const { return minDelay; }
    float getLfoValue() const { return lfoValue; }
    const ChorusLfo& getLfo() const { return *lfo; }
    const OnePole& getSweep(int channel) const { return channel ? sweepR : sweepL; }
    const OnePole& getLow(int channel) const { return channel ? lowR : lowL; }

    static constexpr unsigned int kMinRate = 1000;
    static constexpr unsigned int kMaxRate = 1000000;

private:
    // Steps the LFO's counter; returns its value.
    float nextLfo();
    // The LFO's next m values, m <= kLfoPiece.
    static constexpr int32_t kLfoPiece = 64;
    void lfoPiece(float* values, int32_t m);

    std::unique_ptr<ChorusLine> line0, line1, line2, line3;
    float delayScale = 2940.f;
    std::unique_ptr<ChorusLfo> lfo;
    float depth = 0.f;
    float breath = 0.f;
    float lfoValue = 0.f;
    float delay = 0.f;
    float delay1 = 0.f, delay2 = 0.f;
    float output[2] = {0.f, 0.f}; // the last pair: left, right
    OnePole sweepL, sweepR, lowL, lowR;
    float minDelay = 4.0f;
    UniformRandom* rng = nullptr;
};
