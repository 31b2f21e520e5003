// Writes interleaved float frames to a WAV file, block by block. The
// samples are stored as 32-bit float, exactly as the plug-in produced them
// (no dither, no clipping). A plain WAV file holds at most 4 GB; on Linux
// (libsndfile) a render expected to be larger is written as RF64, the
// Windows build (a writer of its own: Debian has no libsndfile for it)
// refuses it.
#pragma once

#include <cstdint>
#include <string>

#include "Renderer.h"

class WavWriter : public FrameSink {
public:
    WavWriter() = default;
    ~WavWriter() override { close(nullptr); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // expectedFrames chooses between WAV and RF64 (Linux) or refusal (Windows).
    bool open(const std::string& path, int sampleRate, int channels, uint64_t expectedFrames,
              std::string* error);
    bool write(const float* interleaved, size_t frames, std::string* error) override;
    // Finishes the header; false when the file could not be completed.
    bool close(std::string* error);

private:
    void* file_ = nullptr; // the body's open file
    std::string path_;
    int channels_ = 0;
    int sampleRate_ = 0;
    uint64_t frames_ = 0;
};
