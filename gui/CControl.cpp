/*
 * Keeps a control's value, its listener and its redraw state in step. A change is found by
 * comparing the value with the one last drawn; notifyIfDirty then tells the listener and asks for
 * a redraw.
 */
#include "CControl.h"
#include "CFrame.h"

CControl::CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag)
{
    if (background)
        setBackground(background);
    // The base version is called so that oldValue stays 1 while value is 0, which leaves a new
    // control dirty until it is drawn.
    CView::setDirty(false);
}

void CControl::beginEdit()
{
    if (pParentFrame && pParentFrame->getEditor())
        pParentFrame->getEditor()->beginEdit(tag);
}

void CControl::endEdit()
{
    if (pParentFrame && pParentFrame->getEditor())
        pParentFrame->getEditor()->endEdit(tag);
}

bool CControl::isDirty() const { return CView::isDirty() || value.load() != oldValue; }

void CControl::setDirty(const bool val)
{
    CView::setDirty(val);
    if (!val)
        oldValue = value;
}

void CControl::markDrawn(unsigned snapshot, float valueSnapshot)
{
    CView::markDrawn(snapshot, valueSnapshot);
    // Uses the value read before drawing: if another thread moves it from 0.2 to 0.7 meanwhile,
    // oldValue becomes 0.2 and the control stays dirty.
    oldValue = valueSnapshot;
}

void CControl::bounceValue()
{
    if (value > vmax)
        value = vmax;
    else if (value < vmin)
        value = vmin;
}

bool CControl::checkDefaultValue(long button)
{
    // An exact match, so a further modifier such as Shift rules the reset out.
    if (button != (kControl | kLButton))
        return false;
    beginEdit();
    value = getDefaultValue();
    notifyIfDirty();
    endEdit();
    return true;
}

void CControl::notifyIfDirty()
{
    if (!isDirty())
        return;
    if (listener)
        listener->valueChanged(this);
    invalid();
}

bool CControl::onWheel(const CPoint&, const float& distance, const long& buttons)
{
    if (!bMouseEnabled)
        return false;
    const float step = (buttons & kShift) ? wheelInc * 0.1f : wheelInc;
    value = getValue() + distance * step;
    bounceValue();
    notifyIfDirty();
    return true;
}
