/*
 * Converts between a value from 0 to 1 and the position of a handle, and turns mouse drags into
 * values. handleRect and positionToValue are inverse mappings, so a change to the direction rules
 * in one must be made in the other. onMouseDown opens the edit and records the gesture state that
 * onMouseMoved works from; onMouseUp closes the edit, unless restoring the default has already
 * ended it.
 */
#include "CSlider.h"

CSlider::CSlider(const CRect& size, CControlListener* l, long tag, long iMinPos, long iMaxPos, CBitmap* handle,
                 CBitmap* background, const CPoint& offset, const long style)
    : CControl(size, l, tag, background), pHandle(handle), iMinPos(iMinPos), iMaxPos(iMaxPos), style(style)
{
    backOffset = offset;
}

void CSlider::setHandle(CBitmap* handle)
{
    pHandle.set(handle);
    setDirty();
}

CRect CSlider::handleRect() const
{
    const CCoord w = pHandle ? pHandle->getWidth() : 0, h = pHandle ? pHandle->getHeight() : 0;
    float v = value;
    // Only the local copy is limited; the stored value stays as it is.
    if (v < 0.f)
        v = 0.f;
    if (v > 1.f)
        v = 1.f;
    const float travel = (float)(iMaxPos - iMinPos);
    if (vertical()) {
        const float t = (style & kTop) ? v : 1.f - v;
        // Adding 0.5 before the cast rounds to the nearest pixel. With travel from 10 to 110 and v
        // = 0.25, an upward slider gets t = 0.75 and y = 85.
        const CCoord y = iMinPos + (CCoord)(t * travel + 0.5f);
        return CRect(size.left, y, size.left + w, y + h);
    }
    const float t = (style & kRight) ? 1.f - v : v;
    const CCoord x = iMinPos + (CCoord)(t * travel + 0.5f);
    return CRect(x, size.top, x + w, size.top + h);
}

float CSlider::positionToValue(float leadingEdge) const
{
    if (iMaxPos == iMinPos)
        return 0.f;
    // The result is not limited here: with travel from 10 to 110, an edge at 120 gives 1.1.
    const float t = (leadingEdge - (float)iMinPos) / (float)(iMaxPos - iMinPos);
    const bool reversed = vertical() ? !(style & kTop) : (style & kRight) != 0;
    return reversed ? 1.f - t : t;
}

void CSlider::draw(CDrawContext* context)
{
    if (pBackground)
        pBackground->draw(context, size, backOffset);
    if (pHandle)
        pHandle->draw(context, handleRect());
    setDirty(false);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    // The edit opens before the default check so that a restored default falls inside it.
    beginEdit();
    if (checkDefaultValue(buttons)) {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    const CRect h = handleRect();
    const CCoord pos = vertical() ? where.v : where.h;
    const CCoord lead = vertical() ? h.top : h.left;
    const CCoord len = vertical() ? h.height() : h.width();
    // grab is the distance from the handle's leading edge to the pointer. A handle at 35 taken at
    // 42 gives 7, and subtracting that 7 later keeps the handle from jumping.
    if (h.pointInside(where))
        grab = pos - lead;
    else
        grab = len / 2;
    fine = (buttons & kShift) != 0;
    startPos = pos;
    startValue = value;
    if (!fine && !h.pointInside(where))
        onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    const CCoord pos = vertical() ? where.v : where.h;
    const bool nowFine = (buttons & kShift) != 0;
    // Pressing or releasing shift during a drag restarts the reference points from the current
    // value, so the handle does not jump when the mode changes.
    if (nowFine != fine) {
        fine = nowFine;
        startPos = pos;
        startValue = value;
        const CRect h = handleRect();
        grab = pos - (vertical() ? h.top : h.left);
    }
    if (fine) {
        const float span = (float)(iMaxPos - iMinPos);
        if (span != 0.f) {
            // Subtracting two mapped positions leaves a signed change that respects the slider's
            // direction. Moving 20 pixels over a travel of 100 with zoomFactor 10 changes the
            // value by 0.02.
            const float d = (positionToValue((float)(iMinPos + (pos - startPos))) - positionToValue((float)iMinPos));
            value = startValue + d / zoomFactor;
        }
    } else {
        value = positionToValue((float)(pos - grab));
    }
    bounceValue();
    notifyIfDirty();
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const long&)
{
    endEdit();
    return kMouseEventHandled;
}
