/*
 * Loads a whole WAV file into interleaved floats through libsndfile, and fails when fewer frames
 * arrive than the header announces.
 */
#include "WavReader.h"

#include <cstring>
#include <sndfile.h>

bool readWavFile(const std::string& path, WavData* out, std::string* error)
{
    // libsndfile wants the format field zero when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        if (error)
            *error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // From here on *out is overwritten, so after a short read it holds a partial result.
    out->sampleRate = info.samplerate;
    out->channels = info.channels;
    out->frames = (uint64_t)info.frames;
    out->samples.assign((size_t)info.frames * (size_t)info.channels, 0.f);
    const sf_count_t got = sf_readf_float(file, out->samples.data(), info.frames);
    sf_close(file);
    if (got != info.frames) {
        if (error)
            *error = "cannot read " + path + ": the file ends early";
        return false;
    }
    return true;
}
