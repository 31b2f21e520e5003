// The invisible cover laid over every parameter control: left-button events
// pass to the covered control as if the cover were not there; a right click
// (or a left click with Control or Command) is the MIDI link gesture. A
// cover's tag is EditorTags::kMidiLinkBase + the covered parameter's id.
#pragma once

#include "CControl.h"

class CPlectrane;

class CMidiLearn : public CControl {
public:
    CMidiLearn(const CRect& size, CControlListener* listener, long tag, CControl* wrapped, CPlectrane* effect);

    void draw(CDrawContext*) override { setDirty(false); }
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    // A hidden control's cover lets clicks through; else the control decides.
    bool hitTest(const CPoint& where, const long buttons = -1) override;

    CControl* getWrappedControl() const { return wrappedControl; }
    bool isPageOpen() const { return pageOpen; }
    void setPageOpen(bool open) { pageOpen = open; }

    CLASS_METHODS(CMidiLearn, CControl)

private:
    enum class Event { kDown, kMoved, kUp };
    CMouseEventResult handleMouse(Event event, CPoint& where, long buttons);

    CControl* wrappedControl; // not owned; lives in the same frame
    CPlectrane* effect;
    bool pageOpen = false;
};
