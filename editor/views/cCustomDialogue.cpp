/*
 * Builds a message view as large as the frame's clip area, installs it as the modal view and takes
 * it down on a left click. showDialogue creates the view holding one reference. If the frame
 * accepts it, that reference stays outstanding until onMouseDown gives it back; if not,
 * showDialogue drops it at once.
 */
#include "cCustomDialogue.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CFrame.h"

#include <cstdio>

cCustomDialogue::cCustomDialogue(const CRect& size, const char* mainText, const char* titleText,
                                 const char* lowerText)
    : CView(size), mainText(mainText ? mainText : ""), titleText(titleText ? titleText : ""), lowerText(lowerText)
{
}

void cCustomDialogue::draw(CDrawContext* context)
{
    const CColor ink = MakeCColor(30, 102, 102, 214);
    context->setFrameColor(ink);
    context->setFontColor(ink);
    context->setFont(kNormalFontVeryBig, 16, kNormalFace);
    context->setLineWidth(2);

    context->setFillColor(MakeCColor(40, 120, 255, 111));
    context->fillRect(size);
    context->drawRect(size);

    // The insets are fixed: an area of 800 by 600 leaves a box of 750 by 180, and the area must be
    // taller than 420 pixels for the box to have any height.
    const CRect box(size.left + 25, size.top + 210, size.right - 25, size.bottom - 210);
    context->setFillColor(MakeCColor(255, 204, 40, 255));
    context->fillRect(box);
    context->drawRect(box);

    char title[1024];
    snprintf(title, sizeof title, "[   %s   ]", titleText);
    // Title and lower text are centred in copies of the box moved 25 pixels up and down, which
    // keeps the three lines evenly spaced at any size.
    CRect line = box;
    line.offset(0, -25);
    context->drawString(title, line, false, kCenterText);
    context->drawString(mainText, box, false, kCenterText);
    if (lowerText) {
        line = box;
        line.offset(0, 25);
        context->drawString(lowerText, line, false, kCenterText);
    }

    const CCoord cx = box.left + (box.right - box.left) / 2;
    const CRect ok(cx - 25, box.bottom - 25, cx + 25, box.bottom);
    context->setFillColor(MakeCColor(255, 102, 102, 144));
    context->fillRect(ok);
    context->drawRect(ok);
    context->drawString("OK", ok, false, kCenterText);
    setDirty(false);
}

CMouseEventResult cCustomDialogue::onMouseDown(CPoint& /*where*/, const long& buttons)
{
    CFrame* frame = getFrame();
    if (!(buttons & kLButton) || !frame)
        return kMouseEventNotHandled;
    // Done while the view still exists, so that the frame keeps no focus pointer to it.
    if (frame->getFocusView() == this)
        frame->setFocusView(nullptr);
    // Clearing the modal view detaches the dialogue and hands the frame's
    // reference back, which goes here. The frame holds a reference of its
    // own while it delivers the event, so the dialogue lives to return.
    if (frame->getModalView() == this) {
        frame->setModalView(nullptr);
        forget();
    } else {
        // Taken when the dialogue sits in the frame as an ordinary subview; true makes the frame
        // release its reference as well.
        frame->removeView(this, true);
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool showDialogue(CFrame* frame, const char* mainText, const char* titleText, const char* lowerText)
{
    if (!frame)
        return false;
    CDrawContext* context = frame->createDrawContext();
    if (!context)
        return false;
    CRect area;
    context->getClipRect(area);
    // The context serves only to read the clip rectangle, so it is released before the dialogue is
    // built.
    context->forget();
    auto* dialogue = new cCustomDialogue(area, mainText, titleText, lowerText);
    if (!frame->setModalView(dialogue))
        dialogue->forget();
    return true;
}
