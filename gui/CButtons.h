// Buttons drawn from a bitmap of two images stacked vertically (off above,
// on below).
#pragma once

#include "CControl.h"

// Toggles between min and max on every left click (on the press), and
// tells the listener at once. Shows "on" for values of 0.5 and above.
class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background, long style = 0);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;

    CLASS_METHODS(COnOffButton, CControl)

protected:
    long style;
};

// Goes to max while the left button is held over it and back to min on
// release, telling the listener of both.
class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));
    CKickButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;

    CLASS_METHODS(CKickButton, CControl)

protected:
    CCoord heightOfOneImage;
};
