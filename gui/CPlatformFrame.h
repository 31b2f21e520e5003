// What a frame asks of the window system. The Linux backend (X11) lives in
// linux/; a frame without a backend is headless.
#pragma once

#include "CGeometry.h"

class CBitmap;
class CFrame;
class COptionMenu;
class CTextEdit;

class CPlatformFrame {
public:
    virtual ~CPlatformFrame() = default;
    // Reads every pending window event and hands it to the frame.
    virtual void processEvents() = 0;
    // Shows the rectangle of the frame's picture in the window.
    virtual void present(CBitmap* picture, const CRect& rect) = 0;
    virtual bool getMouse(CPoint& where, long& buttons) = 0;
    // Pops the menu up at where (frame coordinates) and returns after the
    // user chose (true, with the menu and index) or dismissed it (false).
    virtual bool popupMenu(COptionMenu* menu, const CRect& where, COptionMenu*& chosen, long& index) = 0;
    virtual void setSize(CCoord width, CCoord height) = 0;

    // A system text field over a text edit while it is edited, for the
    // window systems whose users expect one (Cocoa); false when the backend
    // has none, and the kit's field edits itself with the frame's keys. The
    // backend tells the edit (CTextEdit::systemFieldEnded) when the user
    // ends editing in the field.
    virtual bool openTextField(CTextEdit* /*edit*/) { return false; }
    // Copies what the field holds into typed (at most 255 bytes and the
    // zero) and closes it.
    virtual void closeTextField(CTextEdit* /*edit*/, char* /*typed*/) {}

    // The window backend for a frame in the parent window; null when no
    // window can be made (then the frame is headless).
    static CPlatformFrame* create(CFrame* frame, void* parent, const CRect& size);
};
