/*
 * Puts a picture or a supplied view up as the frame's modal view on a left click and takes it down
 * again. The shown view reports to the splash screen as its listener, and valueChanged passes that
 * on to unSplash. The splash screen keeps one reference to the view for its own lifetime and takes
 * a second one for the frame while the view is shown.
 */
#include "CSplashScreen.h"
#include "CFrame.h"

namespace {
// The picture of a splash screen in bitmap mode: any click closes it.
class SplashPicture : public CControl {
public:
    SplashPicture(const CRect& r, CControlListener* splash, CBitmap* picture, const CPoint& offset)
        : CControl(r, splash, 0, picture)
    {
        backOffset = offset;
    }
    void draw(CDrawContext* context) override
    {
        if (pBackground)
            pBackground->draw(context, size, backOffset);
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint&, const long&) override
    {
        if (listener)
            listener->valueChanged(this);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
};
} // namespace

CSplashScreen::CSplashScreen(const CRect& size, CControlListener* l, long tag, CBitmap* background,
                             const CRect& toDisplay, const CPoint& offset)
    : CControl(size, l, tag)
{
    // The new picture's initial reference is the splash screen's own, so no remember is needed
    // here, unlike for a view passed in by the caller.
    if (background)
        splashView = new SplashPicture(toDisplay, this, background, offset);
}

CSplashScreen::CSplashScreen(const CRect& size, CControlListener* l, long tag, CView* view)
    : CControl(size, l, tag), splashView(view)
{
    if (splashView)
        splashView->remember();
}

CSplashScreen::CSplashScreen(const CSplashScreen& o) : CControl(o), CControlListener(o)
{
    // A copy shows nothing of its own.
}

CSplashScreen::~CSplashScreen()
{
    if (shown && splashView) {
        CFrame* frame = splashView->getFrame();
        // The frame is cleared only if it still shows this view, so another modal view is left
        // alone. No listener is told during destruction.
        if (frame && frame->getModalView() == splashView) {
            frame->setModalView(nullptr);
            splashView->forget(); // the frame's reference
        }
    }
    if (splashView)
        splashView->forget();
}

void CSplashScreen::draw(CDrawContext*) { setDirty(false); }

CMouseEventResult CSplashScreen::onMouseDown(CPoint&, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    value = value > 0.5f ? 0.f : 1.f;
    if (value > 0.5f && splashView) {
        CFrame* frame = getFrame();
        // The reference must exist before the frame gets the view; if the frame refuses it, the
        // reference is given back and the value returns to 0 without telling the listener.
        splashView->remember(); // the frame's reference while shown
        if (frame && frame->setModalView(splashView)) {
            shown = true;
            if (listener)
                listener->valueChanged(this);
        } else {
            splashView->forget();
            value = 0.f;
        }
    }
    setDirty();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CSplashScreen::valueChanged(CControl*) { unSplash(); }

void CSplashScreen::unSplash()
{
    if (!shown)
        return;
    // Clearing the flag first makes a nested call return at once.
    shown = false;
    CFrame* frame = splashView->getFrame();
    if (frame && frame->getModalView() == splashView) {
        frame->setModalView(nullptr);
        // The splash screen's own reference remains, so a picture whose click led here is still
        // alive when its onMouseDown returns.
        splashView->forget();
    }
    value = 0.f;
    setDirty();
    // The listener comes last and finds the value at 0 and the splash marked as closed.
    if (listener)
        listener->valueChanged(this);
}
