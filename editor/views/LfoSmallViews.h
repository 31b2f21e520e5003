// The LFO views: two periods of LFO 1 or LFO 2 as the voices play them in
// the current LFO mode: free-running, one-shot (the first half period, or
// all but the last entry of the square), negated, and the averaged mode 5,
// in which both views show the mean of both LFOs.
#pragma once

#include "myEditor.h"

#include <mutex>

class myEditor::cLFOSmallViews : public CControl {
public:
    // which: 1 plots LFO 1, 2 LFO 2, anything else a flat line. The two
    // memories of the averaged mode, shared by both views, are read and
    // written only under memoryLock (the editor's lock).
    cLFOSmallViews(const CRect& size, CPlectrane* effect, int32_t which, std::mutex& memoryLock,
                   long tag = 0, CControlListener* listener = nullptr);
    ~cLFOSmallViews() override;

    void draw(CDrawContext* context) override;

    CLASS_METHODS(cLFOSmallViews, CControl)

protected:
    CPlectrane* effect;
    int32_t which;
    std::mutex* memoryLock;
};
