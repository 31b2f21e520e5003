// A text field edited in place with the keyboard. A left click (or
// takeFocus) starts editing and makes the field the frame's focus view;
// keys then go to it. Return or Enter ends editing and leaves the "left with
// Return" state set until the owner clears it; Escape ends editing and
// keeps the old text; a click outside the field (the frame ends its focus)
// ends editing with the typed text, without the Return state. The listener
// is told whenever editing ends. Where the window system has text fields
// of its own (Cocoa), one stands over the field while it is edited and
// takes the keys.
#pragma once

#include "CParamDisplay.h"

class CTextEdit : public CParamDisplay {
public:
    CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* txt = nullptr,
              CBitmap* background = nullptr, const long style = 0);

    virtual void setText(const char* txt);
    virtual void getText(char* txt) const; // copies at most 255 characters and the zero
    const char* getText() const { return text; }

    bool getWasReturnPressed() const { return bWasReturnPressed; }
    void setWasReturnPressed(bool state) { bWasReturnPressed = state; }
    bool isEditing() const { return editing; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    long onKeyDown(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool removed(CView* parent) override;

    // The user ended editing in the system text field: with Return
    // (keepTyped), or with Escape.
    void systemFieldEnded(bool keepTyped) { endEditing(keepTyped, keepTyped); }

    CLASS_METHODS(CTextEdit, CParamDisplay)

protected:
    void endEditing(bool keepTyped, bool returnPressed);
    void closeSystemField();

    char text[256];
    char editText[256];
    long caret = 0;
    bool editing = false;
    bool bWasReturnPressed = false;
    bool systemField = false; // a system text field is open over the field
};
