// A product view that has no drawing of its own yet: the skin's bitmap
// under it when it has one, else a dark panel with a thin outline, so the
// skin's layout shows where the view sits.
#pragma once

#include "CControl.h"

class PlainPanel : public CControl {
public:
    PlainPanel(const CRect& size, CControlListener* listener, long tag, CBitmap* background);

    void draw(CDrawContext* context) override;

    CLASS_METHODS(PlainPanel, CControl)
};
