// The held-note read-out: the name and octave of the one held note
// ("C 3" for note 60), "Chord" while several are held and "OFF" while none.
#pragma once

#include "CControl.h"
#include "HeldNotes.h"

#include <cstdint>

class CNoteDisplay : public CControl {
public:
    CNoteDisplay(const CRect& size, CControlListener* listener, long tag, const uint8_t (&notes)[HeldNotes::kSlots],
                 const int32_t& count, CColor backColor, CColor fontColor);

    void draw(CDrawContext* context) override;

    // The text shown for the list (at least 16 bytes).
    static void noteText(const uint8_t (&notes)[HeldNotes::kSlots], const int32_t& count, char* text);

    CLASS_METHODS(CNoteDisplay, CControl)

protected:
    const uint8_t (*notes)[HeldNotes::kSlots];
    const int32_t* count;
    CColor backColor;
    CColor fontColor;
};
