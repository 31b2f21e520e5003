// A slider: a handle bitmap moving over a background. iMinPos and iMaxPos
// are the frame positions of the handle's leading edge (left or top) at the
// two ends of its travel. Horizontal sliders grow to the right (kRight:
// to the left); vertical sliders grow upward (kTop: downward). A click on
// the handle drags it from where it was taken, a click beside it centres it
// on the pointer first; shift drags ten times finer; control with the left
// button restores the default value.
#pragma once

#include "CControl.h"

class CSlider : public CControl {
public:
    CSlider(const CRect& size, CControlListener* listener, long tag, long iMinPos, long iMaxPos, CBitmap* handle,
            CBitmap* background, const CPoint& offset = CPoint(0, 0), const long style = kLeft | kHorizontal);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;

    virtual void setHandle(CBitmap* handle);
    CBitmap* getHandle() const { return pHandle; }
    void setZoomFactor(float f) { zoomFactor = f > 0 ? f : 1; }
    long getStyle() const { return style; }
    // The handle's rectangle for the current value.
    CRect handleRect() const;

    CLASS_METHODS(CSlider, CControl)

protected:
    bool vertical() const { return (style & kVertical) != 0; }
    float positionToValue(float leadingEdge) const;

    CBitmapRef pHandle;
    long iMinPos;
    long iMaxPos;
    long style;
    float zoomFactor = 10.f;
    // Gesture state.
    CCoord grab = 0;
    CCoord startPos = 0;
    float startValue = 0.f;
    bool fine = false;
};
