// One comb filter of the reverb: a delay line whose output is fed back
// through a one-pole low-pass (the damping) into its input.
#pragma once

#include "Subnormal.h"

class comb {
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

    // Clears the line, and the damping state with it: a state that has gone
    // non-finite would otherwise keep poisoning the cleared line.
    void mute()
    {
        for (int i = 0; i < bufferSize; i++)
            buffer[i] = 0.f;
        filterState = 0.f;
    }

    void setfeedback(float v) { feedback = v; }
    void setdamp(float v)
    {
        damp = v;
        undamp = 1.f - v;
    }
    float getfeedback() const { return feedback; }
    float getdamp() const { return damp; }
    float getundamp() const { return undamp; }
    int getsize() const { return bufferSize; }

    float process(float x)
    {
        const float y = flushSubnormal(buffer[index]);
        filterState = flushSubnormal(y * undamp + filterState * damp);
        buffer[index] = x + filterState * feedback;
        if (++index >= bufferSize)
            index = 0;
        return y;
    }

private:
    float feedback = 0.f;
    float filterState = 0.f; // the damping low-pass
    float damp = 0.f;
    float undamp = 0.f;
    float* buffer = nullptr;
    int bufferSize = 0;
    int index = 0;
};
