// One all-pass diffuser of the reverb: a delay line with feedback whose
// output subtracts the input.
#pragma once

#include "Subnormal.h"

class allpass {
public:
    // The line lives in the owner's storage; the index is kept, unless it
    // lies beyond a shorter line.
    void setbuffer(float* buf, int size)
    {
        buffer = buf;
        bufferSize = size;
        if (index >= size)
            index = 0;
    }

    void mute()
    {
        for (int i = 0; i < bufferSize; i++)
            buffer[i] = 0.f;
    }

    void setfeedback(float v) { feedback = v; }
    float getfeedback() const { return feedback; }
    int getsize() const { return bufferSize; }

    float process(float x)
    {
        const float b = flushSubnormal(buffer[index]);
        buffer[index] = x + b * feedback;
        if (++index >= bufferSize)
            index = 0;
        return b - x;
    }

private:
    float feedback = 0.f;
    float* buffer = nullptr;
    int bufferSize = 0;
    int index = 0;
};
