// Writes interleaved float frames to a WAV file through libsndfile, block
// by block. The samples are stored as 32-bit float, exactly as the plug-in
// produced them (no dither, no clipping). A plain WAV file holds at most
// 4 GB; a render expected to be larger is written as RF64.
#pragma once

#include <cstdint>
#include <string>

#include "Renderer.h"

typedef struct sf_private_tag SNDFILE;

class WavWriter : public FrameSink {
public:
    WavWriter() = default;
    ~WavWriter() override;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // expectedFrames only chooses between WAV and RF64.
    bool open(const std::string& path, int sampleRate, int channels, uint64_t expectedFrames,
              std::string* error);
    bool write(const float* interleaved, size_t frames, std::string* error) override;
    // Finishes the header; false when the file could not be completed.
    bool close(std::string* error);

private:
    SNDFILE* file_ = nullptr;
    std::string path_;
};
