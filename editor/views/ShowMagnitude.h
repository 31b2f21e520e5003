// The output-EQ curve of the AP_EQ_Display element. Until it plots the
// curve it shows a plain panel.
#pragma once

#include "PlainPanel.h"

class CPlectrane;

class ShowMagnitude : public PlainPanel {
public:
    ShowMagnitude(CPlectrane* effect, const CRect& size, long tag, CBitmap* background)
        : PlainPanel(size, nullptr, tag, background), effect(effect)
    {
    }

    CLASS_METHODS(ShowMagnitude, PlainPanel)

private:
    CPlectrane* effect;
};
