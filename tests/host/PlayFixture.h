// Playing the plug-in binary: a patch that sounds, blocks of MIDI events,
// and the measures of what came out.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "HostFixture.h"
#include "ParamTable.h"
#include "support/VstEventList.h"

// The start values of the parameter table, with a pluck and the output
// levels up (their start values are 0, which is silent).
inline void applyPlayablePatch(PluginHost& host)
{
    for (int id = 0; id < 178; id++)
        if (paramHasDefault(id))
            host.setParameter(id, paramDefault(id));
    const std::pair<int, float> patch[] = {
        {7, 0.5f}, {8, 0.3f}, {9, 0.3f}, {10, 0.8f}, // pluck symmetry, width, floor, gain
        {33, 0.7f},                                  // string gain
        {59, 0.8f},                                  // master gain
    };
    for (auto [id, v] : patch)
        host.setParameter(id, v);
}

// A block of MIDI events sent to the plug-in before a block of audio.
class MidiBlock : public VstEventList {
public:
    MidiBlock& add(int delta, uint8_t b0, uint8_t b1, uint8_t b2)
    {
        VstEventList::add(delta, b0, b1, b2);
        return *this;
    }
    void send(PluginHost& host) { host.sendEvents(events()); }
};

// A note of a phrase, on and off in seconds.
struct TimedNote {
    uint8_t key;
    double on, off;
};

// The events of a phrase that fall into a block of renderBlocks, at a rate.
inline auto notesAt(float rate, std::vector<TimedNote> notes, uint8_t velocity)
{
    return [rate, notes, velocity](int64_t pos, int n, MidiBlock& midi) {
        for (const TimedNote& k : notes) {
            const int64_t on = (int64_t)(k.on * rate), off = (int64_t)(k.off * rate);
            if (on >= pos && on < pos + n)
                midi.add((int)(on - pos), 0x90, k.key, velocity);
            if (off >= pos && off < pos + n)
                midi.add((int)(off - pos), 0x80, k.key, 0);
        }
    };
}

struct Rendered {
    std::vector<float> left, right;
    double peak() const
    {
        double p = 0;
        for (size_t i = 0; i < left.size(); i++)
            p = std::max(p, (double)std::max(fabsf(left[i]), fabsf(right[i])));
        return p;
    }
    double rms() const
    {
        double s = 0;
        for (size_t i = 0; i < left.size(); i++)
            s += (double)left[i] * left[i] + (double)right[i] * right[i];
        return left.empty() ? 0 : sqrt(s / (2.0 * left.size()));
    }
    bool finite() const
    {
        for (size_t i = 0; i < left.size(); i++)
            if (!std::isfinite(left[i]) || !std::isfinite(right[i]))
                return false;
        return true;
    }
};

// After a rate is set the output high-pass passes nothing for 64 frames and
// the gains glide up from 0 for about 400 ms: tests that compare renders
// let a second of silence pass first.
inline void settle(PluginHost& host, int64_t frames, int block)
{
    // As many buffers as the plug-in has outputs (up to three editions).
    std::vector<float> l(block), r(block), m(block);
    float* o[3] = {l.data(), r.data(), m.data()};
    for (int64_t pos = 0; pos < frames; pos += block) {
        MidiBlock().send(host);
        host.process(o, (int)std::min<int64_t>(block, frames - pos));
    }
}

// Renders `frames` frames in blocks of `block`; `events(frame, block)` may
// fill the MIDI block that starts at that frame.
template <typename EventsAt>
Rendered renderBlocks(PluginHost& host, int64_t frames, int block, EventsAt events)
{
    Rendered out;
    out.left.resize(frames);
    out.right.resize(frames);
    for (int64_t pos = 0; pos < frames; pos += block) {
        const int n = (int)std::min<int64_t>(block, frames - pos);
        MidiBlock midi;
        events(pos, n, midi);
        midi.send(host);
        float* o[2] = {out.left.data() + pos, out.right.data() + pos};
        host.process(o, n);
    }
    return out;
}
