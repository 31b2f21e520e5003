// A level meter: the "off" bitmap with as much of the "on" bitmap over it
// as the value (0 to 1, in steps of one LED) asks, from the bottom (or from
// the left with kHorizontal). Ignores the mouse.
#pragma once

#include "CControl.h"

class CVuMeter : public CControl {
public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, long nbLed, const long style = kVertical);

    void draw(CDrawContext* context) override;
    void setDecreaseStepValue(float val) { decreaseValue = val; }

    CLASS_METHODS(CVuMeter, CControl)

protected:
    CBitmapRef onBitmap;
    CBitmapRef offBitmap;
    long nbLed;
    long style;
    float decreaseValue = 0.1f;
};
