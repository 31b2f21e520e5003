// Reads a whole WAV file of float samples (Linux build: libsndfile), for
// comparing renders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    uint64_t frames = 0;
    std::vector<float> samples; // interleaved
};

bool readWavFile(const std::string& path, WavData* out, std::string* error);

// Compares two renders sample for sample, bit for bit. True when rate,
// channels, length and every sample agree; otherwise *difference says
// where they first part.
bool sameRender(const WavData& a, const WavData& b, std::string* difference);
