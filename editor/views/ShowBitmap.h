// The pluck display: the shape of the string's pluck excitation, drawn from
// the four pluck parameters (symmetry, width, floor, gain) each time the
// view is drawn. Read-only: the view ignores the mouse.
#pragma once

#include "CControl.h"

class AudioEffect;
class CPlectrane;

class ShowBitmap : public CControl {
public:
    // The bitmap is accepted for the skin's sake and not drawn.
    ShowBitmap(AudioEffect* effect, const CRect& size, CControlListener* listener, long tag, CBitmap* background);
    ~ShowBitmap() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint&, const long&) override { return kMouseEventNotHandled; }

    CLASS_METHODS(ShowBitmap, CControl)

protected:
    CPlectrane* effect;
    long width, height;
    // The parameter values of the last drawing.
    float where = 0.f;      // symmetry
    float floor = 0.f;      // floor, scaled by 0.96
    float pluckWidth = 0.f;
    float level = 0.f;      // gain
};
