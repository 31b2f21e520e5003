// A modal message inside the editor window: a framed title, up to two lines
// of text and an OK button. A left click anywhere closes it. The texts are
// not copied: callers pass literals.
#pragma once

#include "CView.h"

class CFrame;

class cCustomDialogue : public CView {
public:
    cCustomDialogue(const CRect& size, const char* mainText, const char* titleText, const char* lowerText);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;

    const char* getMainText() const { return mainText; }
    const char* getTitleText() const { return titleText; }
    const char* getLowerText() const { return lowerText; }

    CLASS_METHODS(cCustomDialogue, CView)

private:
    const char* mainText;
    const char* titleText;
    const char* lowerText; // may be null
};

// Shows a dialogue over the editor's whole visible area as the frame's modal
// view. False without a frame or a draw context for it; true otherwise, also
// when another modal view is shown (then nothing more is shown).
bool showDialogue(CFrame* frame, const char* mainText, const char* titleText, const char* lowerText);
