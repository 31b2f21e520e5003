// The Win32 window of a frame: a child window in the host's parent window,
// drawn from the frame's picture with GDI+. The host's message loop (or
// the frame's idle, for a host without one) delivers its messages on the
// host's user-interface thread.
#pragma once

#include "CPlatformFrame.h"
#include "Gdiplus.h"

class Win32Frame : public CPlatformFrame {
public:
    Win32Frame(CFrame* frame, HWND window);
    ~Win32Frame() override;

    void processEvents() override;
    void present(CBitmap* picture, const CRect& rect) override;
    bool getMouse(CPoint& where, long& buttons) override;
    bool popupMenu(COptionMenu* menu, const CRect& where, COptionMenu*& chosen, long& index) override;
    // Resizes the child window (SetWindowPos), after the host agreed to the
    // editor's new size.
    void setSize(CCoord width, CCoord height) override;

    HWND getWindow() const { return window; }

    // Kit button state from a mouse message's key flags and the modifier
    // keys held.
    static long buttonsFromKeys(WPARAM keys);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    CFrame* frame;
    HWND window;
};
