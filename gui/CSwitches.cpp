/*
 * Implements two switches that turn a pointer position into one of n evenly spaced values and draw
 * the matching image from a strip. In both, onMouseDown sets coef, opens the edit and then calls
 * onMouseMoved, so a click and a drag share one path; coef must be set before that call. onMouseUp
 * closes the edit. The vertical switch can also work in knob mode, where movement relative to
 * anchorY steps the value instead.
 */
#include "CSwitches.h"

namespace {
void drawStrip(CDrawContext* context, CBitmap* strip, const CRect& size, const CPoint& offset, float value,
               long images, CCoord imageHeight)
{
    if (!strip || images <= 0)
        return;
    // Rounds to the nearest image: with 5 images, 0.6 gives 0.6 x 4 + 0.5 = 2.9, so index 2. The
    // limits below keep a value outside 0 to 1 from selecting an image beyond the strip.
    long index = (long)(value * (float)(images - 1) + 0.5f);
    if (index < 0)
        index = 0;
    if (index > images - 1)
        index = images - 1;
    strip->draw(context, size, CPoint(offset.h, offset.v + index * imageHeight));
}

// Starts the edit of a click; true when control-click restored the default
// (and the gesture is over).
bool startGesture(CControl& control, long buttons)
{
    // The edit opens before the default is restored, so the change falls inside it. When this
    // returns true the edit is already closed, and the caller must decline the mouse-up event or
    // endEdit would run twice.
    control.beginEdit();
    if (!control.checkDefaultValue(buttons))
        return false;
    control.endEdit();
    return true;
}

float positionValue(double pixels, double coef, long positions)
{
    // A single position has no range to divide by, and a coef of zero would also divide by zero.
    if (positions <= 1 || coef <= 0)
        return 0.f;
    // The inner cast drops the fraction to get a whole position. With 4 positions of 20 pixels,
    // pixel 50 gives position 2 and the value 2/3; pixel 85 gives 4/3, which the caller must
    // limit.
    return (float)((long)(pixels / coef)) / (float)(positions - 1);
}
} // namespace

CVerticalSwitch::CVerticalSwitch(const CRect& size, CControlListener* l, long tag, long subPixmaps,
                                 CCoord heightOfOneImage, long iMaxPositions, CBitmap* background,
                                 const CPoint& offset)
    : CControl(size, l, tag, background), subPixmaps(subPixmaps), heightOfOneImage(heightOfOneImage),
      iMaxPositions(iMaxPositions), anchorY(size.top + heightOfOneImage / 2)
{
    backOffset = offset;
}

// Derives both counts from how often the control's height fits into the bitmap: a bitmap 120 high
// in a control 30 high gives 4 images and 4 positions. A missing bitmap or a height of zero gives
// 0, which the drawing and value helpers accept.
CVerticalSwitch::CVerticalSwitch(const CRect& size, CControlListener* l, long tag, CBitmap* background,
                                 const CPoint& offset)
    : CVerticalSwitch(size, l, tag, background && size.height() > 0 ? background->getHeight() / size.height() : 0,
                      size.height(),
                      background && size.height() > 0 ? background->getHeight() / size.height() : 0, background,
                      offset)
{
}

// A copy starts with knob mode off, whatever the source uses.
CVerticalSwitch::CVerticalSwitch(const CVerticalSwitch& o)
    : CControl(o), subPixmaps(o.subPixmaps), heightOfOneImage(o.heightOfOneImage), iMaxPositions(o.iMaxPositions),
      coef(o.coef), knobMode(false), anchorY(o.size.top + o.heightOfOneImage / 2)
{
}

void CVerticalSwitch::draw(CDrawContext* context)
{
    drawStrip(context, pBackground, size, backOffset, value, subPixmaps, heightOfOneImage);
    setDirty(false);
}

CMouseEventResult CVerticalSwitch::onMouseDown(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    coef = iMaxPositions > 0 ? (double)heightOfOneImage / (double)iMaxPositions : 1.0;
    // Each press measures from the centre of the first image's height, not from the click, so a
    // press far enough above or below it can step the switch at once.
    if (knobMode)
        anchorY = size.top + heightOfOneImage / 2;
    if (startGesture(*this, buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CVerticalSwitch::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    if (!knobMode) {
        value = positionValue((double)(where.v - size.top), coef, iMaxPositions);
    } else if (iMaxPositions > 1) {
        const CRect visible = getVisibleSize();
        const CCoord third = size.width() / 3;
        const bool dead = where.h >= visible.left + third && where.h <= visible.right - third &&
                          where.v >= visible.top + third && where.v <= visible.bottom - third;
        if (!dead) {
            // With 4 positions the threshold is 230 / 4 + 1 = 58 pixels and the step is 1/3.
            const long pix = 230 / iMaxPositions + 1;
            const float step = 1.f / (float)(iMaxPositions - 1);
            if (where.v > anchorY + pix) {
                value = value - step;
                // Leaving the anchor one pixel behind the pointer makes the next step in the same
                // direction due after exactly pix more pixels. One event moves the switch by one
                // step at most, however far the pointer went.
                anchorY = where.v - 1;
            } else if (where.v < anchorY - pix) {
                value = value + step;
                anchorY = where.v + 1;
            }
        }
    }
    // A step or a drag past the end can leave the range, so the value is limited before listeners
    // hear of it.
    bounceValue();
    notifyIfDirty();
    return kMouseEventHandled;
}

CMouseEventResult CVerticalSwitch::onMouseUp(CPoint&, const long&)
{
    endEdit();
    return kMouseEventHandled;
}

CHorizontalSwitch::CHorizontalSwitch(const CRect& size, CControlListener* l, long tag, long subPixmaps,
                                     CCoord heightOfOneImage, long iMaxPositions, CBitmap* background,
                                     const CPoint& offset)
    : CControl(size, l, tag, background), subPixmaps(subPixmaps), heightOfOneImage(heightOfOneImage),
      iMaxPositions(iMaxPositions)
{
    backOffset = offset;
}

void CHorizontalSwitch::draw(CDrawContext* context)
{
    drawStrip(context, pBackground, size, backOffset, value, subPixmaps, heightOfOneImage);
    setDirty(false);
}

CMouseEventResult CHorizontalSwitch::onMouseDown(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    // Positions divide the control's width here, although the images are still stacked vertically:
    // 90 pixels with 3 positions gives 30 each, and a click at pixel 65 selects position 2, the
    // value 1.
    coef = iMaxPositions > 0 ? (double)size.width() / (double)iMaxPositions : 1.0;
    if (startGesture(*this, buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CHorizontalSwitch::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    value = positionValue((double)(where.h - size.left), coef, iMaxPositions);
    bounceValue();
    notifyIfDirty();
    return kMouseEventHandled;
}

CMouseEventResult CHorizontalSwitch::onMouseUp(CPoint&, const long&)
{
    endEdit();
    return kMouseEventHandled;
}
