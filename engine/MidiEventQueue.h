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

struct MidiEventQueue {
    static constexpr int32_t kCapacity = 256;

    int32_t readIndex = 0;
    int32_t count = 0;
    QueuedMidiEvent entries[kCapacity];

    void clear() { readIndex = count = 0; }
};
