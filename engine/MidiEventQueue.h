// The per-block MIDI queue: filled by processEvents, drained by the
// double-rate render at each entry's position.
#pragma once

#include <cstdint>

class CPlectrane;

typedef void (CPlectrane::*MidiHandler)(char channel, char data1, char data2);

enum MidiEventKind : uint8_t {
    kMidiNoteOn = 0,
    kMidiNoteOff = 1,
    kMidiController = 2,
    kMidiPitchBend = 3,
    kMidiProgramChange = 4,
    kMidiAftertouch = 5,
};

struct QueuedMidiEvent {
    uint32_t position; // tick at the doubled rate: deltaFrames x 2
    uint8_t kind;
    uint8_t channel;
    uint8_t data1;
    uint8_t data2;
    MidiHandler handler;
};

// The double-rate tick of an event's deltaFrames. A negative delta is late
// and fires at once; any positive delta, however large, doubles within the
// u32 range (twice INT32_MAX is below 2^32), and one at or past the block's
// end fires on its last tick.
inline uint32_t queuePosition(int32_t deltaFrames)
{
    return deltaFrames > 0 ? (uint32_t)deltaFrames * 2u : 0u;
}

struct MidiEventQueue {
    static constexpr int32_t kCapacity = 256;

    int32_t readIndex = 0;
    int32_t count = 0;
    QueuedMidiEvent entries[kCapacity];

    void clear() { readIndex = count = 0; }
};
