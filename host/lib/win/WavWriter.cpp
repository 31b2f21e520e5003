// The Windows body: a 32-bit float WAV file written with stdio. The header
// is written with zero sizes first and completed on close.
#include "WavWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const uint64_t kMaxDataBytes = 0xFFFFFF00ull - 4096; // the 32-bit size fields, with room
// 12 bytes for RIFF and WAVE, 8 + 18 for fmt, 8 + 4 for fact and 8 for the head of data make 58.
const size_t kHeaderBytes = 58; // RIFF, fmt (18 bytes), fact, data

FILE* stdioFile(void* file)
{
    return static_cast<FILE*>(file);
}

// Writes the low 16 bits, low byte first, and moves p on: 0x1234 becomes 34 12. The order does not
// depend on the machine.
void put16(unsigned char*& p, uint32_t v)
{
    *p++ = (unsigned char)(v & 0xff);
    *p++ = (unsigned char)((v >> 8) & 0xff);
}

void put32(unsigned char*& p, uint32_t v)
{
    put16(p, v & 0xffff);
    put16(p, v >> 16);
}

void putTag(unsigned char*& p, const char* tag)
{
    memcpy(p, tag, 4);
    p += 4;
}

// Fills exactly kHeaderBytes. For 1000 stereo frames frameBytes is 8, the data size 8000 and the
// RIFF size 8050, since that field leaves out its own first 8 bytes. The 32-bit casts lose nothing
// as long as the data stays below kMaxDataBytes.
void header(unsigned char* out, int sampleRate, int channels, uint64_t frames)
{
    const uint32_t frameBytes = (uint32_t)channels * 4;
    const uint32_t dataBytes = (uint32_t)(frames * frameBytes);
    unsigned char* p = out;
    putTag(p, "RIFF");
    put32(p, (uint32_t)(kHeaderBytes - 8) + dataBytes);
    putTag(p, "WAVE");
    putTag(p, "fmt ");
    put32(p, 18);
    put16(p, 3); // IEEE float
    put16(p, (uint32_t)channels);
    put32(p, (uint32_t)sampleRate);
    put32(p, (uint32_t)sampleRate * frameBytes);
    put16(p, frameBytes);
    put16(p, 32);
    // The size of the format extension: there is none, but the field is part of the 18 bytes.
    put16(p, 0);
    putTag(p, "fact");
    put32(p, 4);
    put32(p, (uint32_t)frames);
    putTag(p, "data");
    put32(p, dataBytes);
}

} // namespace

bool WavWriter::open(const std::string& path, int sampleRate, int channels, uint64_t expectedFrames,
                     std::string* error)
{
    // Finishes a file that is still open, so one writer can serve several files in turn.
    close(nullptr);
    // Refused before fopen, which would empty an existing file.
    if (channels < 1 || sampleRate < 1 || expectedFrames * (uint64_t)channels * sizeof(float) >= kMaxDataBytes) {
        if (error)
            *error = "cannot write " + path + ": the Windows build writes WAV files of up to 4 GB";
        return false;
    }
    FILE* file = fopen(path.c_str(), "wb");
    unsigned char bytes[kHeaderBytes];
    // A header for zero frames reserves the space, so the samples start at byte 58 and close can
    // overwrite it in place.
    header(bytes, sampleRate, channels, 0);
    if (!file || fwrite(bytes, 1, sizeof bytes, file) != sizeof bytes) {
        if (file)
            fclose(file);
        if (error)
            *error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    file_ = file;
    path_ = path;
    channels_ = channels;
    frames_ = 0;
    sampleRate_ = sampleRate;
    return true;
}

bool WavWriter::write(const float* interleaved, size_t frames, std::string* error)
{
    if (!file_) {
        if (error)
            *error = "no WAV file is open";
        return false;
    }
    const size_t count = frames * (size_t)channels_;
    // Checks the frames really written, not the expected number, and does so before writing, so
    // that the sizes in the header still fit.
    if ((frames_ + frames) * (uint64_t)channels_ * sizeof(float) >= kMaxDataBytes) {
        if (error)
            *error = "cannot write " + path_ + ": the render outgrows a WAV file";
        return false;
    }
    // The x64 machine stores floats little-endian, as WAV does.
    if (fwrite(interleaved, sizeof(float), count, stdioFile(file_)) != count) {
        if (error)
            *error = "cannot write " + path_ + ": " + strerror(errno);
        return false;
    }
    // Counted only after a full write: the header that close writes covers the blocks that went
    // through.
    frames_ += frames;
    return true;
}

bool WavWriter::close(std::string* error)
{
    if (!file_)
        return true;
    FILE* file = stdioFile(file_);
    // Cleared before anything can fail, so a second close, such as the destructor's, finds nothing
    // to do.
    file_ = nullptr;
    unsigned char bytes[kHeaderBytes];
    header(bytes, sampleRate_, channels_, frames_);
    const bool ok = fseek(file, 0, SEEK_SET) == 0 && fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    // fclose stands first so that the file is closed even when the header could not be written. It
    // can also fail itself when it flushes the last bytes.
    if (fclose(file) != 0 || !ok) {
        if (error)
            *error = "cannot finish " + path_;
        return false;
    }
    return true;
}
