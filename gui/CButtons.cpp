/*
 * Two bitmap buttons turn mouse presses into value changes and pick the image to draw from the
 * current value. Both wrap a change in beginEdit and endEdit. The on/off button opens and closes
 * that pair within the press, while the kick button opens it on the press and closes it on the
 * release, so it depends on the frame sending it the matching mouse-up.
 */
#include "CButtons.h"

COnOffButton::COnOffButton(const CRect& size, CControlListener* l, long tag, CBitmap* background, long style)
    : CControl(size, l, tag, background), style(style)
{
}

void COnOffButton::draw(CDrawContext* context)
{
    if (pBackground)
        pBackground->draw(context, size, CPoint(backOffset.h, backOffset.v + (value >= 0.5f ? size.height() : 0)));
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    // With a range of 0 to 1, a value of 0.3 counts as off and jumps to 1, while 0.5 counts as on
    // and jumps to 0.
    value = value >= 0.5f ? getMin() : getMax();
    if (listener)
        listener->valueChanged(this);
    invalid();
    endEdit();
    // The gesture is already closed, so this result keeps CFrame from capturing the mouse for the
    // button.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

// Takes one image to be as tall as the control itself.
CKickButton::CKickButton(const CRect& size, CControlListener* l, long tag, CBitmap* background,
                         const CPoint& offset)
    : CKickButton(size, l, tag, size.height(), background, offset)
{
}

CKickButton::CKickButton(const CRect& size, CControlListener* l, long tag, CCoord heightOfOneImage,
                         CBitmap* background, const CPoint& offset)
    : CControl(size, l, tag, background), heightOfOneImage(heightOfOneImage)
{
    backOffset = offset;
}

void CKickButton::draw(CDrawContext* context)
{
    if (pBackground)
        pBackground->draw(context, size,
                          CPoint(backOffset.h, backOffset.v + (value > 0.5f ? heightOfOneImage : 0)));
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint&, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    value = getMax();
    notifyIfDirty();
    // This result makes CFrame capture the mouse, which brings the release here even when it
    // happens outside the button.
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const long& buttons)
{
    if (buttons & kLButton) {
        // Dragging off the button while holding it gives min, and dragging back gives max again,
        // all within one edit.
        value = size.pointInside(where) ? getMax() : getMin();
        notifyIfDirty();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const long&)
{
    value = getMin();
    notifyIfDirty();
    endEdit();
    return kMouseEventHandled;
}
