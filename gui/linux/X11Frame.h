// The X11 window of a frame: a child window in the host's parent window,
// drawn from the frame's picture through cairo. Events are read in the
// frame's idle on the host's user-interface thread.
#pragma once

#include "CPlatformFrame.h"

#include <X11/Xlib.h>

class X11Frame : public CPlatformFrame {
public:
    X11Frame(CFrame* frame, Display* display, Window parent, const CRect& size);
    ~X11Frame() override;

    void processEvents() override;
    void present(CBitmap* picture, const CRect& rect) override;
    bool getMouse(CPoint& where, long& buttons) override;
    bool popupMenu(COptionMenu* menu, const CRect& where, COptionMenu*& chosen, long& index) override;
    void setSize(CCoord width, CCoord height) override;

    Display* getDisplay() const { return display; }
    Window getWindow() const { return window; }

    // Kit button state from an X state mask (lock keys left out).
    static long buttonsFromState(unsigned int state);

private:
    void handle(XEvent& event);
    static void redrawAfterMessage(void* context);

    CFrame* frame;
    Display* display;
    Window window = 0;
};

// Shows the menu in override-redirect windows with the pointer grabbed;
// returns when the user chose (true) or dismissed it.
bool x11PopupMenu(Display* display, Window owner, COptionMenu* menu, const CRect& where, COptionMenu*& chosen,
                  long& index);
