// The held-note read-out of the NoteDisplay element: the names of the held
// notes, first held first, in the skin's colours.
#pragma once

#include <atomic>
#include <cstdint>

#include "CParamDisplay.h"

class CNoteDisplay : public CParamDisplay {
public:
    CNoteDisplay(const CRect& size, CControlListener* listener, long tag);

    // The editor's held-note list; the display only reads it.
    void setNotes(const std::atomic<uint8_t>* notes, const std::atomic<int32_t>* count, int32_t slots)
    {
        heldNotes = notes;
        heldNoteCount = count;
        noteSlots = slots;
    }

    void draw(CDrawContext* context) override;

    CLASS_METHODS(CNoteDisplay, CParamDisplay)

private:
    const std::atomic<uint8_t>* heldNotes = nullptr;
    const std::atomic<int32_t>* heldNoteCount = nullptr;
    int32_t noteSlots = 0;
};
