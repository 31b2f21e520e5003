// The picture behind the tuning bars, shown with them by the tuning-page
// switch.
#pragma once

#include "CControl.h"

class CTuningBackground : public CControl {
public:
    CTuningBackground(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
        : CControl(size, listener, tag, background)
    {
    }

    void draw(CDrawContext* context) override;

    CLASS_METHODS(CTuningBackground, CControl)
};
