// A hot zone that shows a picture (or a view) as the frame's modal view
// when clicked with the left button. In bitmap mode the picture is drawn in
// toDisplay and any click closes it; in view mode the view is shown and
// closes the splash by calling the splash screen's valueChanged (the splash
// screen is its listener). Showing and closing both tell the listener.
// Without a picture or view, a click only flips the value.
#pragma once

#include "CControl.h"

class CSplashScreen : public CControl, public CControlListener {
public:
    CSplashScreen(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                  const CRect& toDisplay, const CPoint& offset = CPoint(0, 0));
    CSplashScreen(const CRect& size, CControlListener* listener, long tag, CView* splashView);
    ~CSplashScreen() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    void valueChanged(CControl* control) override; // from the shown view: close
    virtual void unSplash();
    bool isSplashShown() const { return shown; }
    CView* getSplashView() const { return splashView; }

    CLASS_METHODS(CSplashScreen, CControl)
    CSplashScreen(const CSplashScreen& other);

protected:
    CView* splashView = nullptr; // own reference
    bool shown = false;
};
