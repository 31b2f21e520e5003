// The engine's stereo reverb: per channel eight parallel damped combs and
// four series all-passes, the right channel's lines 23 samples longer. It
// runs one frame per call and reports when its output has been quiet for
// one second, so that the engine may go idle. The delay lengths, the stereo
// spread and the damping are tuned for 44100 Hz and scaled to the host rate,
// so that the room's echoes and its decay keep their time in seconds.
#pragma once

#include <cstdint>
#include <vector>

#include "allpass.h"
#include "comb.h"

class revmodel {
public:
    static constexpr int kNumCombs = 8;
    static constexpr int kNumAllpasses = 4;
    static constexpr int kNumLines = 2 * (kNumCombs + kNumAllpasses);
    static constexpr int kLineCapacity = 4000; // each line's room up to about 107 kHz
    static constexpr int kStereoSpread = 23;    // at 44100 Hz
    static constexpr float kTunedRate = 44100.f;
    static constexpr float kFixedGain = 0.015f;
    static constexpr float kAllpassFeedback = 0.5f;
    static constexpr float kRightDryGain = 1.2f;
    // Room size and damping are held below 1, where a comb's loop gain
    // would reach 1 and its state grow without bound.
    static constexpr float kMaxRoomFeedback = 0.99f;
    static constexpr float kMaxDamp = 0.99f;

    revmodel();

    // Sets every line to 0, keeping its length.
    void mute();
    // Recomputes the lengths, the damping and the silence limit for a rate
    // and hands the lengths to the lines, growing their storage when a line
    // needs more than it has (never on the audio thread: the plug-in calls
    // this when the rate is set). With clear, every line is muted. A rate
    // that is not a finite positive number leaves everything unchanged.
    void updateSamplerate(bool clear, float rate);

    void setroomsize(float v); // feedback v * 0.28 + 0.7
    void setdamp(float v);     // damping v * 0.4
    void setwet(float v);      // wet v * 3
    void setdry(float v);      // stored unscaled
    void setwidth(float v);

    float getroomsize() const { return roomsize; }
    float getdamp() const { return damp; }
    float getwet() const { return wet; }
    float getdry() const { return dry; }
    float getwidth() const { return width; }
    float getWetDirect() const { return wetDirect; }
    float getWetCross() const { return wetCross; }
    const comb& getComb(int channel, int i) const { return channel ? combR[i] : combL[i]; }
    const allpass& getAllpass(int channel, int i) const { return channel ? allpassR[i] : allpassL[i]; }
    // Lengths in the order comb L0, comb R0, ... comb R7, allpass L0 ... R3.
    int getLength(int i) const { return lengths[i]; }
    int64_t getSilentLimit() const { return silentLimit; }

    // One frame from input[0] (left) and input[1] (right); count and stride
    // are not used. Returns the output pair, valid until the next call.
    const float* processmix(const float* input, long count, long stride);
    // The same frame with the pair passed and returned by value.
    void processmix(float inL, float inR, float& left, float& right)
    {
        const float in[2] = {inL, inR};
        const float* out = processmix(in, 1, 1);
        left = out[0];
        right = out[1];
    }

    // True once more than silentLimit consecutive frames were quiet.
    bool Idle() const { return silentCount > silentLimit; }
    void setNotIdle() { silentCount = 0; }

private:
    void update();
    void placeLines();

    float gain = 0.f;
    float roomsize = 0.f, combFeedback = 0.f;
    float damp = 0.f, combDamp = 0.f;
    float wet = 0.f, wetDirect = 0.f, wetCross = 0.f;
    float dry = 0.f;
    float width = 0.f;
    float output[2] = {0.f, 0.f}; // the last pair: left, right
    comb combL[kNumCombs], combR[kNumCombs];
    allpass allpassL[kNumAllpasses], allpassR[kNumAllpasses];
    std::vector<float> storage; // the lines, one after another, capacity apart
    int capacity = 0;            // floats per line in storage
    int lengths[kNumLines];
    double dampExponent = 1.0;   // 44100 / rate: the damping pole per sample
    int64_t silentCount = 0;
    int64_t silentLimit = 0;
};
