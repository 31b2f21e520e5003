// The per-note tuning page: one vertical bar per tuning parameter, dragged
// to set its value (0 at the top, 1 at the bottom, 0.5 in tune), with a
// pop-up in cents while the mouse is down. Control-click resets every bar
// to the centre; control held while dragging resets each bar passed over.
#pragma once

#include "CControl.h"

#include <cstdint>

class CPlectrane;
class CParamDisplay;

class CTuningControl : public CControl {
public:
    // The bars stand for the parameters firstId .. firstId + barCount - 1
    // (at least one bar).
    CTuningControl(CPlectrane* effect, int firstId, int barCount, const CRect& size, CControlListener* listener,
                   long tag);
    ~CTuningControl() override;
    CTuningControl(const CTuningControl& other);
    CTuningControl& operator=(const CTuningControl&) = delete;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool removed(CView* parent) override;

    // One drag step at the pointer (the context is unused; the view
    // redraws in the frame's idle).
    virtual void editBar(CDrawContext* context, CPoint& where, const long& buttons);

    // The bar of the held note (the editor's idle), -1 for none.
    void setNoteBar(int32_t bar);
    int32_t getNoteBar() const { return noteBar; }
    int32_t getBarCount() const { return barCount; }
    CParamDisplay* getPopup() const { return popup; }

    CLASS_METHODS(CTuningControl, CControl)

    // The pop-up's text: "cent %d", rounded to the nearest cent.
    static void cPopUp(float value, char* text);

protected:
    // The bar under x, or -1 where the bars are narrower than a pixel.
    int32_t barAt(CCoord x) const;
    CCoord barWidth() const;
    void placePopup(const CPoint& where);
    void closePopup();

    CPlectrane* effect;
    int32_t firstId;
    int32_t barCount;
    float* values;   // the last value seen for each bar
    int32_t* levels; // each bar's level line, in pixels below the top
    int32_t dragBar = -1;
    CParamDisplay* popup = nullptr;
    CRect popupRect;
    float lastY = 0.5f;
    int32_t noteBar = -1;
    bool editing = false;
};
