/*
 * Converts mouse gestures into a knob value and the value into the angle or strip image that is
 * drawn. A press opens an edit and records an anchor, moves compute the value from that anchor or
 * from the previous point, and the release closes the edit. Each change passes through bounceValue
 * before notifyIfDirty, so the notification follows any adjustment. Drawing and circular dragging
 * share startAngle and rangeAngle, which keeps the handle under the pointer's angle.
 */
#include "CKnob.h"
#include "CFrame.h"

#include <cmath>

namespace {
const float kPi = 3.14159265358979f;
constexpr float kLinearRange = 200.f;
} // namespace

// The default sweep starts at 225 degrees and runs 270 degrees clockwise, ending at -45 degrees.
CKnob::CKnob(const CRect& size, CControlListener* l, long tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset)
    : CControl(size, l, tag, background), pHandle(handle), startAngle(1.25f * kPi), rangeAngle(-1.5f * kPi)
{
    backOffset = offset;
}

void CKnob::setHandleBitmap(CBitmap* handle)
{
    pHandle.set(handle);
    setDirty();
}

void CKnob::pointFromValue(float v, CPoint& where) const
{
    // Value 0.5 gives 1.25 pi - 0.75 pi = pi / 2, straight up. The sine is subtracted below
    // because screen y grows downwards.
    const float a = startAngle + v * rangeAngle;
    const float cx = size.left + size.width() / 2.f, cy = size.top + size.height() / 2.f;
    const float radius = (size.width() < size.height() ? size.width() : size.height()) / 2.f - (float)inset;
    where.h = (CCoord)std::lround(cx + radius * std::cos(a));
    where.v = (CCoord)std::lround(cy - radius * std::sin(a));
}

float CKnob::valueFromPoint(const CPoint& where) const
{
    const float cx = size.left + size.width() / 2.f, cy = size.top + size.height() / 2.f;
    const float a = std::atan2(cy - (float)where.v, (float)where.h - cx);
    const float range = std::fabs(rangeAngle);
    // Measures the turn from the start in the knob's own direction. With the default angles a
    // pointer straight right has a = 0, so delta is 1.25 pi and the value 1.25 / 1.5, about 0.83.
    float delta = rangeAngle < 0 ? startAngle - a : a - startAngle;
    delta = std::fmod(delta, 2 * kPi);
    // fmod keeps the sign of its input, so a negative turn needs a full circle added to land in 0
    // to 2 pi.
    if (delta < 0)
        delta += 2 * kPi;
    // By default the gap runs from 1.5 pi to 2 pi and splits at 1.75 pi: a delta of 1.6 pi gives
    // 1, and 1.9 pi gives 0.
    if (delta <= range)
        return delta / range;
    // In the gap below the knob: the nearer end.
    return delta > range + (2 * kPi - range) / 2 ? 0.f : 1.f;
}

void CKnob::draw(CDrawContext* context)
{
    if (pBackground)
        pBackground->draw(context, size, backOffset);
    drawHandle(context);
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context)
{
    CPoint p;
    pointFromValue(value, p);
    if (pHandle) {
        const CCoord w = pHandle->getWidth(), h = pHandle->getHeight();
        // The far edges are built from the near ones plus the full size, so an odd width survives:
        // 5 pixels span p.h - 2 to p.h + 3.
        CRect r(p.h - w / 2, p.v - h / 2, p.h - w / 2 + w, p.v - h / 2 + h);
        pHandle->draw(context, r);
        return;
    }
    const CPoint centre(size.left + size.width() / 2, size.top + size.height() / 2);
    context->setDrawMode(kAntialias);
    // The shadow goes first, one pixel right and down, so that the handle line covers it where
    // they meet.
    context->setFrameColor(colorShadowHandle);
    context->moveTo(CPoint(centre.h + 1, centre.v + 1));
    context->lineTo(CPoint(p.h + 1, p.v + 1));
    context->setFrameColor(colorHandle);
    context->moveTo(centre);
    context->lineTo(p);
    context->setDrawMode(kCopyMode);
}

long CKnob::currentMode() const
{
    if (pParentFrame && pParentFrame->getEditor())
        return pParentFrame->getEditor()->getKnobMode();
    return kLinearMode;
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    // The edit opens before the default is checked, so a reset falls inside it. That path must
    // also close the edit itself, because its result tells the frame to send no mouse-up.
    beginEdit();
    if (checkDefaultValue(buttons)) {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Read once per gesture; a mode changed during a drag applies from the next press.
    mode = currentMode();
    firstPoint = lastPoint = where;
    startValue = value;
    fine = (buttons & kShift) != 0;
    if (mode == kCircularMode) {
        value = valueFromPoint(where);
        bounceValue();
        notifyIfDirty();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    const bool nowFine = (buttons & kShift) != 0;
    // Without new anchors, 100 pixels of coarse travel, worth 0.5, would shrink to 0.05 the moment
    // shift is pressed.
    if (nowFine != fine) {
        // Re-anchor so that switching to fine steps does not jump.
        fine = nowFine;
        firstPoint = where;
        startValue = value;
    }
    if (mode == kLinearMode) {
        // Right and up both add: 50 pixels each way make 100, or 0.5 of the range, while equal
        // travel right and down cancels out.
        const float travel = (float)((where.h - firstPoint.h) - (where.v - firstPoint.v));
        value = startValue + travel / (kLinearRange * (fine ? zoomFactor : 1.f));
    } else if (mode == kRelativCircularMode) {
        float d = valueFromPoint(where) - valueFromPoint(lastPoint);
        // A step of half the range or more means the pointer crossed the gap, such as 0.98 to
        // 0.02, and is dropped. lastPoint still advances, so the next small step counts from the
        // new side.
        if (std::fabs(d) < 0.5f)
            value = value + (fine ? d / zoomFactor : d);
    } else if (!fine) {
        value = valueFromPoint(where);
    } else {
        value = startValue + (valueFromPoint(where) - valueFromPoint(firstPoint)) / zoomFactor;
    }
    lastPoint = where;
    bounceValue();
    notifyIfDirty();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const long&)
{
    endEdit();
    return kMouseEventHandled;
}

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* l, long tag, long subPixmaps, CCoord heightOfOneImage,
                     CBitmap* background, const CPoint& offset)
    : CKnob(size, l, tag, background, nullptr, offset), subPixmaps(subPixmaps), heightOfOneImage(heightOfOneImage)
{
}

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* l, long tag, CBitmap* background, const CPoint& offset)
    : CKnob(size, l, tag, background, nullptr, offset), subPixmaps(0), heightOfOneImage(size.height())
{
    // Integer division ignores a partial image at the end: a 660 pixel strip of 64 pixel images
    // gives 10. Without a background the count stays 0 and draw paints no image.
    if (background && heightOfOneImage > 0)
        subPixmaps = background->getHeight() / heightOfOneImage;
}

void CAnimKnob::draw(CDrawContext* context)
{
    // The strip is the background; the offset given at construction is not
    // used for it.
    if (pBackground && subPixmaps > 0) {
        // Adding 0.5 rounds to the nearest image: with 11 images, 0.96 gives 10.1 and so index 10.
        // The limits below hold values outside 0 to 1 to the strip.
        long index = (long)(value * (float)(subPixmaps - 1) + 0.5f);
        if (index < 0)
            index = 0;
        if (index > subPixmaps - 1)
            index = subPixmaps - 1;
        if (bInverseBitmap)
            index = subPixmaps - 1 - index;
        pBackground->draw(context, size, CPoint(0, index * heightOfOneImage));
    }
    setDirty(false);
}
