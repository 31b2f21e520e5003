// A block of MIDI events as a host hands it to processEvents: the events
// and the VstEvents record pointing at them, kept together.
#pragma once

#include <cstring>
#include <vector>

#include "VstAbi.h"

class VstEventList {
public:
    VstEventList& add(int deltaFrames, uint8_t status, uint8_t data1, uint8_t data2, int32_t type = kVstMidiType)
    {
        VstMidiEvent e;
        memset(&e, 0, sizeof(e));
        e.type = type;
        e.byteSize = sizeof(e);
        e.deltaFrames = deltaFrames;
        e.midiData[0] = (char)status;
        e.midiData[1] = (char)data1;
        e.midiData[2] = (char)data2;
        midi.push_back(e);
        return *this;
    }

    // The record for processEvents; valid until the next add.
    VstEvents* events()
    {
        storage.assign(sizeof(VstEvents) + sizeof(VstEvent*) * (midi.size() + 2), 0);
        VstEvents* ev = (VstEvents*)storage.data();
        ev->numEvents = (VstInt32)midi.size();
        for (size_t i = 0; i < midi.size(); i++)
            ev->events[i] = (VstEvent*)&midi[i];
        return ev;
    }

    size_t size() const { return midi.size(); }

private:
    std::vector<VstMidiEvent> midi;
    std::vector<uint8_t> storage;
};
