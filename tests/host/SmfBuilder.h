// Builds Standard MIDI Files in memory for the tests: a header and tracks
// given as their raw event bytes (each wrapped in an MTrk chunk).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void putBE(Bytes& out, uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; i--)
        out.push_back((uint8_t)(v >> (8 * i)));
}

inline Bytes trackChunk(const Bytes& events)
{
    Bytes out = {'M', 'T', 'r', 'k'};
    putBE(out, (uint32_t)events.size(), 4);
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

inline Bytes smf(uint16_t format, uint16_t division, std::initializer_list<Bytes> tracks)
{
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    putBE(out, format, 2);
    putBE(out, (uint32_t)tracks.size(), 2);
    putBE(out, division, 2);
    for (const Bytes& t : tracks) {
        Bytes c = trackChunk(t);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

// End of track after no delay.
inline Bytes endOfTrack()
{
    return {0x00, 0xff, 0x2f, 0x00};
}

inline Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
