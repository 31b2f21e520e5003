// Fuzzes the state reader: any bytes at any of the chunk sizes a host can
// hand over, then notes through whatever links the chunk left, and the audio
// must stay finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CPlectrane.h"
#include "MessageBox.h"

namespace {

CPlectrane* plugin()
{
    static CPlectrane* plug = [] {
        MessageBoxRecorder::install([](const std::string&, const std::string&, int) {});
        CPlectrane* p = new CPlectrane(nullptr);
        p->setSampleRate(44100.f);
        p->setBlockSize(64);
        p->resume();
        return p;
    }();
    return plug;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    CPlectrane* plug = plugin();
    const uint8_t mode = data[0];
    data++;
    size--;
    // The first byte picks the kind of chunk and its size; the rest of the
    // input is tiled over it.
    static const size_t kSizes[] = {0, 712, 2880, 712 * 128, 2880 * 512, 2879, 713};
    const size_t pick = (mode >> 1) % 8;
    const size_t length = pick == 7 ? size : kSizes[pick];
    std::vector<uint8_t> chunk(length, 0);
    if (size > 0)
        for (size_t i = 0; i < length; i++)
            chunk[i] = data[i % size];
    plug->setChunk(chunk.empty() ? nullptr : chunk.data(), (VstInt32)length, (mode & 1) != 0);

    float l[64], r[64];
    float* out[2] = {l, r};
    plug->on_note_on(0, (char)(size % 128), 100);
    plug->on_control_change(0, (char)(mode & 0x7F), 64);
    plug->on_aftertouch(0, 90, 0);
    for (int b = 0; b < 2; b++) {
        plug->processReplacing(nullptr, out, 64);
        for (int i = 0; i < 64; i++)
            if (!std::isfinite(l[i]) || !std::isfinite(r[i]))
                abort();
    }
    plug->on_control_change(0, 123, 0);
    return 0;
}
