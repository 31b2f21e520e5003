// The pluck-shape display of the PluckDisplay element. Until it draws the
// pluck's shape it shows a plain panel.
#pragma once

#include "PlainPanel.h"

class CPlectrane;

class ShowBitmap : public PlainPanel {
public:
    ShowBitmap(CPlectrane* effect, const CRect& size, CControlListener* listener, long tag, CBitmap* background)
        : PlainPanel(size, listener, tag, background), effect(effect)
    {
    }

    CLASS_METHODS(ShowBitmap, PlainPanel)

private:
    CPlectrane* effect;
};
