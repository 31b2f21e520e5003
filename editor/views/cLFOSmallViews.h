// A small plot of two periods of LFO 1 or LFO 2 as the voices play them,
// one-shot and averaged LFO modes included. The engine marks both views
// dirty when the LFO rates, shapes or mode change.
#pragma once

#include "CControl.h"
#include "myEditor.h"

class myEditor::cLFOSmallViews : public CControl {
public:
    // which: 1 plots LFO 1, 2 plots LFO 2, anything else a flat line.
    cLFOSmallViews(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CPlectrane* effect,
                   int32_t which);

    void draw(CDrawContext* context) override;
    int32_t getWhich() const { return which; }

    CLASS_METHODS(cLFOSmallViews, CControl)

private:
    CPlectrane* effect;
    int32_t which;
};
