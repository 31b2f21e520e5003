// The delay line of a voice model: a power-of-two float ring read at a
// fractional delay with the cubic readAt, and a glide that moves the read
// delay in legato mode. The ring holds 8192 samples up to a voice rate of
// 384 kHz (a host rate of 192 kHz); above, it grows with the rate, so that
// it holds as much time as at 384 kHz and a note plays at the same pitch.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Smoother.h"
#include "readAt.h"

struct CubicDelay {
    static constexpr int32_t kSize = 8192;  // the ring's size up to kSizedRate
    static constexpr int32_t kMask = kSize - 1;
    static constexpr double kSizedRate = 384000.0;
    static constexpr int32_t kMaxSize = 1 << 22;

    double delay = 0.0;   // delay length in samples
    double ratio = 0.0;   // factor on delay in legato mode
    int32_t writeIndex = 0;
    int32_t mask = kMask;
    std::vector<float> buffer = std::vector<float>(kSize, 0.f);
    Smoother glide;       // 35 ms glide of the legato read delay

    CubicDelay() { clear(); }

    // The ring's size at a voice rate: 8192 up to kSizedRate, above it the
    // smallest power of two that holds 8192 samples of kSizedRate.
    static int32_t sizeFor(double voiceRate)
    {
        int32_t n = kSize;
        while (n < kMaxSize && (double)n * kSizedRate < (double)kSize * voiceRate)
            n *= 2;
        return n;
    }

    // Sizes the ring for a voice rate and clears the line. Allocates only
    // when the size changes (set-up, never on the audio thread).
    void setRate(double voiceRate)
    {
        const int32_t n = sizeFor(voiceRate);
        if ((int32_t)buffer.size() != n)
            std::vector<float>(n, 0.f).swap(buffer);
        mask = n - 1;
        clear();
    }

    // Zeroes the ring, the write position, delay and ratio; the glide keeps
    // its value.
    void clear()
    {
        clearRing();
        writeIndex = 0;
        delay = 0.0;
        ratio = 0.0;
    }

    // Zeroes only the ring's contents.
    void clearRing() { std::fill(buffer.begin(), buffer.end(), 0.f); }

    int32_t size() const { return mask + 1; }
    const float* ring() const { return buffer.data(); }

    float readAt(double d) const { return ::readAt(buffer.data(), mask, writeIndex, d); }

    // The read delay of a tap. Without legato: the delay as set. With
    // legato: the glide towards delay * ratio (steps the glide).
    double tapDelay(bool legato) { return legato ? (double)glide.smooth((float)(delay * ratio)) : delay; }

    float tap(bool legato) { return readAt(tapDelay(legato)); }

    void write(float x)
    {
        buffer[writeIndex] = x;
        writeIndex = (writeIndex + 1) & mask;
    }
};
