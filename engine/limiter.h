// The output section's stereo look-ahead limiter: each channel follows its
// rectified input with a 10 Hz envelope and scales the delayed signal down
// by threshold / envelope while the envelope is above the threshold.
#pragma once

#include <cstdint>

class Limiter {
public:
    static constexpr int32_t kRingSize = 4096;
    static constexpr int32_t kMinLookahead = 1;
    static constexpr int32_t kMaxLookahead = kRingSize - 1;

    Limiter();

    // Release factor and envelope coefficient for a release time in ms at a
    // rate; a rate that is not a finite positive number is refused.
    void setRelease(float ms, float rate);
    // Look-ahead of ms at a rate, held within the ring (1 to 4095 samples).
    void setDelay(float ms, float rate);
    // threshold = v^2 (max - min) + min; a result that is not a finite
    // positive number is refused.
    void setThres(float v, float min, float max);
    // Resets the peaks; rings, envelopes and outputs keep their values.
    void flush();

    // One stereo sample, limited in place: on return left and right hold
    // the outputs. Non-finite inputs enter as 0.
    void process(float& left, float& right);

    double getRelease() const { return release; }
    int32_t getLookahead() const { return lookahead; }
    float getThreshold() const { return threshold; }
    float getEnvCoef() const { return envCoef; }
    float getEnvL() const { return envL; }
    float getEnvR() const { return envR; }
    float getOutL() const { return outL; }
    float getOutR() const { return outR; }

private:
    double release = 0.0;
    float peakL = 1.f, peakR = 1.f;
    float ringL[kRingSize];
    float ringR[kRingSize];
    int32_t lookahead = 88;
    int32_t writeIndex = 0;
    int32_t ringMask = kRingSize - 1;
    float threshold = 0.5f;
    float outL = 0.f, outR = 0.f;
    float envL = 0.f, envR = 0.f;
    float envCoef = 0.f;
};
