// Rotary knobs. CKnob draws its background and a handle bitmap (or a line)
// at the angle of its value: 0 at the lower left, 1 at the lower right,
// through the top. The mouse follows the editor's knob mode: circular (the
// value follows the pointer's angle), relative circular (the angle moved),
// linear (vertical and horizontal travel, 200 pixels for the whole range,
// ten times finer with shift). Control with the left button restores the
// default value.
#pragma once

#include "CControl.h"

class CKnob : public CControl {
public:
    CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;

    virtual void setHandleBitmap(CBitmap* handle);
    CBitmap* getHandleBitmap() const { return pHandle; }
    void setInsetValue(long val) { inset = val; }
    void setColorHandle(CColor c) { colorHandle = c; }
    void setColorShadowHandle(CColor c) { colorShadowHandle = c; }
    void setZoomFactor(float f) { zoomFactor = f > 0 ? f : 1; }
    // Angles in radians, counter-clockwise from the right; range is negative
    // for a clockwise knob.
    void setStartAngle(float a) { startAngle = a; }
    void setRangeAngle(float a) { rangeAngle = a; }

    // The value for a pointer position by its angle around the centre.
    float valueFromPoint(const CPoint& where) const;
    void pointFromValue(float v, CPoint& where) const;

    CLASS_METHODS(CKnob, CControl)

protected:
    virtual void drawHandle(CDrawContext* context);
    long currentMode() const;

    CBitmapRef pHandle;
    long inset = 3;
    CColor colorHandle = {255, 255, 255, 255};
    CColor colorShadowHandle = {64, 64, 64, 255};
    float zoomFactor = 10.f;
    float startAngle;
    float rangeAngle;
    // Gesture state.
    CPoint firstPoint;
    CPoint lastPoint;
    float startValue = 0.f;
    bool fine = false;
    long mode = 0;
};

// A knob drawn from a vertical strip of images, one per step of its value.
class CAnimKnob : public CKnob {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps, CCoord heightOfOneImage,
              CBitmap* background, const CPoint& offset = CPoint(0, 0));
    CAnimKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
              const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    void setInverseBitmap(bool state) { bInverseBitmap = state; }

    CLASS_METHODS(CAnimKnob, CKnob)

protected:
    long subPixmaps;
    CCoord heightOfOneImage;
    bool bInverseBitmap = false;
};
