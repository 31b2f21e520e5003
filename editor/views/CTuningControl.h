// The bars of a tuning table (count parameters from base on): the Tuning
// element. Shown only while the tuning panel is. Until the bars draw
// themselves it shows a plain panel.
#pragma once

#include <cstdint>

#include "PlainPanel.h"

class CPlectrane;

class CTuningControl : public PlainPanel {
public:
    CTuningControl(CPlectrane* effect, int32_t base, int32_t count, const CRect& size, CControlListener* listener,
                   long tag)
        : PlainPanel(size, listener, tag, nullptr), effect(effect), base(base), count(count)
    {
    }

    int32_t getBase() const { return base; }
    int32_t getCount() const { return count; }
    // The bar of the first held note (0 stands for A4).
    void setNoteBar(int32_t bar) { noteBar = bar; }
    int32_t getNoteBar() const { return noteBar; }

    CLASS_METHODS(CTuningControl, PlainPanel)

private:
    CPlectrane* effect;
    int32_t base;
    int32_t count;
    int32_t noteBar = 0;
};
