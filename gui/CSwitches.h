// Switches with n positions, drawn from a vertical strip of images (image
// i for position i, chosen by rounding value x (images - 1)). A click or
// drag sets the position under the pointer; control with the left button
// restores the default value.
#pragma once

#include "CControl.h"

class CVerticalSwitch : public CControl {
public:
    CVerticalSwitch(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                    CCoord heightOfOneImage, long iMaxPositions, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0));
    CVerticalSwitch(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0));
    CVerticalSwitch(const CVerticalSwitch& other);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;

    // Knob mode: a vertical drag steps the switch like a knob, one position
    // for every 230 / n + 1 pixels away from the last step (upward raises
    // it); the centre of the switch (a third of its width in from every
    // side) is a dead zone.
    void setModeKnob(bool state) { knobMode = state; }
    bool getModeKnob() const { return knobMode; }

    CLASS_METHODS(CVerticalSwitch, CControl)

protected:
    long subPixmaps;
    CCoord heightOfOneImage;
    long iMaxPositions;
    double coef = 1.0; // pixels per position
    bool knobMode = false;
    long anchorY;
};

class CHorizontalSwitch : public CControl {
public:
    CHorizontalSwitch(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                      CCoord heightOfOneImage, long iMaxPositions, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;

    CLASS_METHODS(CHorizontalSwitch, CControl)

protected:
    long subPixmaps;
    CCoord heightOfOneImage;
    long iMaxPositions;
    double coef = 1.0;
};
