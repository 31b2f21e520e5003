// The delay line of a voice model: a power-of-two float ring read at a
// fractional delay with the cubic readAt, and a glide that moves the read
// delay in legato mode. The ring is sized from the voice rate: long enough
// for one period of a 16 Hz fundamental (8192 samples up to a voice rate of
// 96 kHz, a host rate of 48 kHz; 16384 at 88.2 and 96 kHz, 32768 at 176.4 and
// 192 kHz), so that every note of the keyboard plays at its pitch. A lower
// fundamental reads a wrapped slot of the ring and sounds higher.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Smoother.h"
#include "readAt.h"

struct CubicDelay {
    static constexpr int32_t kSize = 8192;  // the smallest ring
    static constexpr int32_t kMask = kSize - 1;
    static constexpr double kLowestHz = 16.0; // the lowest fundamental it holds
    static constexpr int32_t kReadMargin = 4;  // the cubic's points around a read
    static constexpr int32_t kMaxSize = 1 << 22;

    double delay = 0.0;   // delay length in samples
    double ratio = 0.0;   // factor on delay in legato mode
    int32_t writeIndex = 0;
    int32_t mask = kMask;
    std::vector<float> buffer = std::vector<float>(kSize, 0.f);
    Smoother glide;       // 35 ms glide of the legato read delay

    CubicDelay() { clear(); }

    // The ring's size at a voice rate: the smallest power of two, at least
    // kSize, that holds a period of kLowestHz and the read's points.
    static int32_t sizeFor(double voiceRate)
    {
        const double needed = voiceRate / kLowestHz + kReadMargin;
        int32_t n = kSize;
        while (n < kMaxSize && (double)n < needed)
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
