// A text display whose text the editor sets: the skin's display and anydisp
// elements (the hover display) and the product editor's program-name
// display. It draws its text in bold at a size that fills its height.
#pragma once

#include "CParamDisplay.h"

class CDisplay : public CParamDisplay {
public:
    static constexpr int kTextSize = 256; // at most 255 characters

    CDisplay(const CRect& size, CBitmap* background, long style);
    CDisplay(const CDisplay& other);
    ~CDisplay() override;

    // Copies text (cut to 255 characters) and marks the display dirty, only
    // when it differs from what is shown. User-interface thread only.
    void setString(const char* text);
    const char* getString() const { return text; }

    void draw(CDrawContext* context) override;
    // A left click on a display with a listener (the product editor's name
    // display) asks the editor for its preset menu; a display without one
    // takes the click and does nothing.
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    void setListener(CControlListener* l) override { CParamDisplay::setListener(l); }

    CLASS_METHODS(CDisplay, CParamDisplay)

private:
    char text[kTextSize];
};
