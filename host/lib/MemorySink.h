// A sink that keeps a whole render in memory, for short renders that are
// looked at sample by sample.
#pragma once

#include <vector>

#include "Renderer.h"

class MemorySink : public FrameSink {
public:
    explicit MemorySink(int channels = 2) : channels(channels) {}
    bool write(const float* interleaved, size_t frames, std::string*) override
    {
        samples.insert(samples.end(), interleaved, interleaved + (size_t)channels * frames);
        return true;
    }
    int channels;
    std::vector<float> samples; // interleaved
};
