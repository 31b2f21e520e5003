// The delay line of a voice model: an 8192-float ring read at a fractional
// delay with the cubic readAt, and a glide that moves the read delay in
// legato mode.
#pragma once

#include <cstdint>
#include <cstring>

#include "Smoother.h"
#include "readAt.h"

struct CubicDelay {
    static constexpr int32_t kSize = 8192;
    static constexpr int32_t kMask = kSize - 1;

    double delay = 0.0;   // delay length in samples
    double ratio = 0.0;   // factor on delay in legato mode
    int32_t writeIndex = 0;
    float buffer[kSize];
    Smoother glide;       // 35 ms glide of the legato read delay

    CubicDelay() { clear(); }

    // Zeroes the ring, the write position, delay and ratio; the glide keeps
    // its value.
    void clear()
    {
        std::memset(buffer, 0, sizeof(buffer));
        writeIndex = 0;
        delay = 0.0;
        ratio = 0.0;
    }

    // Zeroes only the ring's contents.
    void clearRing() { std::memset(buffer, 0, sizeof(buffer)); }

    float readAt(double d) const { return ::readAt(buffer, kMask, writeIndex, d); }

    // The read delay of a tap. Without legato: the delay as set. With
    // legato: the glide towards delay * ratio (steps the glide).
    double tapDelay(bool legato) { return legato ? (double)glide.smooth((float)(delay * ratio)) : delay; }

    float tap(bool legato) { return readAt(tapDelay(legato)); }

    void write(float x)
    {
        buffer[writeIndex] = x;
        writeIndex = (writeIndex + 1) & kMask;
    }
};
