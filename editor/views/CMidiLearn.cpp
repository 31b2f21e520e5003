/*
 * The mouse handlers all end in handleMouse, which splits on the right button. Without it the
 * event goes to the covered control; with it only a press acts, opening the link page for the
 * covered control's tag. The cover holds a plain pointer, so the covered control must stay alive
 * as long as events can arrive.
 */
#include "CMidiLearn.h"

#include "CFrame.h"
#include "CMidiSplash.h"

CMidiLearn::CMidiLearn(const CRect& size, CControlListener* listener, long tag, CControl* wrapped,
                       CPlectrane* effect)
    : CControl(size, listener, tag, nullptr), wrappedControl(wrapped), effect(effect)
{
    value = 0.f;
}

CMouseEventResult CMidiLearn::onMouseDown(CPoint& where, const long& buttons)
{
    long b = buttons;
    // Equality, not a mask: with another modifier such as Shift held as well, the press stays an
    // ordinary left click.
    if (b == (kLButton | kControl) || b == (kLButton | kApple))
        b = kRButton;
    return handleMouse(Event::kDown, where, b);
}

CMouseEventResult CMidiLearn::onMouseUp(CPoint& where, const long& buttons)
{
    return handleMouse(Event::kUp, where, buttons);
}

CMouseEventResult CMidiLearn::onMouseMoved(CPoint& where, const long& buttons)
{
    return handleMouse(Event::kMoved, where, buttons);
}

bool CMidiLearn::hitTest(const CPoint& where, const long buttons)
{
    return wrappedControl && wrappedControl->isVisible() && wrappedControl->hitTest(where, buttons);
}

CMouseEventResult CMidiLearn::handleMouse(Event event, CPoint& where, long buttons)
{
    if (!wrappedControl)
        return kMouseEventNotHandled;
    if (!(buttons & kRButton)) {
        CFrame* frame = getFrame();
        switch (event) {
        case Event::kDown: {
            const CMouseEventResult r = wrappedControl->onMouseDown(where, buttons);
            // The control being worked is the focus (the hover text names
            // it), not its cover.
            if (frame && (r == kMouseEventHandled || r == kMouseDownEventHandledButDontNeedMovedOrUpEvents) &&
                frame->isChild(wrappedControl) && frame->getFocusView() != wrappedControl)
                frame->setFocusView(wrappedControl);
            // A press the control declines is still reported as handled, so it ends at the cover.
            return r == kMouseEventNotHandled || r == kMouseEventNotImplemented ? kMouseEventHandled : r;
        }
        case Event::kMoved:
            return wrappedControl->onMouseMoved(where, buttons);
        case Event::kUp:
            return wrappedControl->onMouseUp(where, buttons);
        }
    }
    // The gesture opens the link page of the covered parameter; while one
    // is open (or the cover is in no frame) it does nothing.
    if (event == Event::kDown && !pageOpen && getFrame())
        CMidiSplash::openPage(getFrame(), listener, (int32_t)wrappedControl->getTag());
    return kMouseEventHandled;
}
