#include "WavWriter.h"

#include <sndfile.h>

namespace {
SNDFILE* sndfile(void* file)
{
    return static_cast<SNDFILE*>(file);
}
} // namespace

bool WavWriter::open(const std::string& path, int sampleRate, int channels, uint64_t expectedFrames,
                     std::string* error)
{
    close(nullptr);
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    // The 32-bit size fields of a WAV header, with room for the header.
    const uint64_t dataBytes = expectedFrames * (uint64_t)channels * sizeof(float);
    info.format = (dataBytes < 0xFFFFFF00ull - 4096 ? SF_FORMAT_WAV : SF_FORMAT_RF64) | SF_FORMAT_FLOAT;
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file_) {
        if (error)
            *error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // libsndfile adds a PEAK chunk to float files, and that chunk carries the
    // time of writing: without it two renders of the same input are the same
    // bytes.
    sf_command(sndfile(file_), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    path_ = path;
    return true;
}

bool WavWriter::write(const float* interleaved, size_t frames, std::string* error)
{
    if (!file_) {
        if (error)
            *error = "no WAV file is open";
        return false;
    }
    if (sf_writef_float(sndfile(file_), interleaved, (sf_count_t)frames) != (sf_count_t)frames) {
        if (error)
            *error = "cannot write " + path_ + ": " + sf_strerror(sndfile(file_));
        return false;
    }
    return true;
}

bool WavWriter::close(std::string* error)
{
    if (!file_)
        return true;
    const int result = sf_close(sndfile(file_));
    file_ = nullptr;
    if (result != 0) {
        if (error)
            *error = "cannot finish " + path_ + ": " + sf_error_number(result);
        return false;
    }
    return true;
}
