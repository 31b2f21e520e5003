// The base of everything on a frame: a rectangle that draws itself and
// takes mouse and key events.
#pragma once

#include "CBaseObject.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "CGeometry.h"
#include "KeyCodes.h"

#include <atomic>
#include <cstring>

class CFrame;

// Mouse button and modifier bits. A state passed to a view holds exactly
// the buttons pressed and these modifiers: lock keys are never included,
// and there is no double-click bit, so states can be compared with ==.
enum CButton {
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
};

enum CMouseEventResult {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled = 1,
    kMouseEventNotHandled = 2,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents = 3,
};

// isTypeOf and newCopy for a class derived from parent.
#define CLASS_METHODS(name, parent)                                                                                   \
    bool isTypeOf(const char* s) const override { return !std::strcmp(s, #name) || parent::isTypeOf(s); }         \
    CView* newCopy() const override { return new name(*this); }

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    CView(const CView& other);
    ~CView() override;

    // Drawing. The frame clips each view to its own rectangle (and to the
    // region being redrawn) before it calls drawRect.
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& /*updateRect*/) { draw(context); }
    virtual bool checkUpdate(const CRect& updateRect) const { return updateRect.rectOverlap(size); }

    // Dirty state. setDirty may be called from any thread (it only touches
    // an atomic counter); the frame redraws dirty views in its idle.
    virtual bool isDirty() const;
    virtual void setDirty(const bool val = true);
    virtual void invalid();
    void invalidRect(const CRect& rect);

    // Mouse and keys. Results: see CMouseEventResult. Keys return 1 when
    // used, -1 otherwise.
    virtual CMouseEventResult onMouseDown(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const long& buttons);
    virtual bool onWheel(const CPoint& where, const float& distance, const long& buttons);
    virtual long onKeyDown(VstKeyCode& keyCode);
    virtual long onKeyUp(VstKeyCode& keyCode);
    virtual bool hitTest(const CPoint& where, const long buttons = -1);

    virtual void setMouseEnabled(const bool enable = true) { bMouseEnabled = enable; }
    bool getMouseEnabled() const { return bMouseEnabled; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    CRect& getMouseableArea(CRect& rect) const
    {
        rect = mouseableArea;
        return rect;
    }
    const CRect& getMouseableArea() const { return mouseableArea; }

    // Focus: takeFocus is asked of a view to start its keyboard work (a text
    // field starts editing, a menu pops up); looseFocus tells it that the
    // frame gave the focus to another view or to none.
    virtual void setWantsFocus(bool state) { bWantsFocus = state; }
    bool wantsFocus() const { return bWantsFocus; }
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    virtual void setVisible(bool state);
    bool isVisible() const { return bVisible; }

    virtual void setViewSize(const CRect& rect, bool invalid = true);
    CRect& getViewSize(CRect& rect) const
    {
        rect = size;
        return rect;
    }
    const CRect& getViewSize() const { return size; }
    virtual CRect getVisibleSize() const;
    CCoord getWidth() const { return size.width(); }
    CCoord getHeight() const { return size.height(); }
    virtual void parentSizeChanged() {}

    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return pBackground; }
    virtual void setTransparency(bool state) { bTransparencyEnabled = state; }
    bool getTransparency() const { return bTransparencyEnabled; }

    // Attachment to a frame (done by CFrame::addView and removeView). A view
    // that is drawn and fed by another view may be attached to that view's
    // frame without being one of its children.
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return pParentView != nullptr; }
    CFrame* getFrame() const { return pParentFrame; }
    CView* getParentView() const { return pParentView; }
    void setParentView(CView* parent) { pParentView = parent; }
    void setFrame(CFrame* frame) { pParentFrame = frame; }

    virtual bool isTypeOf(const char* s) const { return !std::strcmp(s, "CView"); }
    virtual CView* newCopy() const { return new CView(*this); }

    // Used by the frame around drawing: the dirty marks set before the
    // snapshot are cleared after drawing, later ones stay.
    unsigned dirtySnapshot() const { return dirtyCount.load(std::memory_order_acquire); }
    virtual void markDrawn(unsigned snapshot, float valueSnapshot);
    virtual float drawValueSnapshot() const { return 0.f; }

protected:
    CRect size;
    CRect mouseableArea;
    CFrame* pParentFrame = nullptr;
    CView* pParentView = nullptr;
    CBitmap* pBackground = nullptr;
    bool bMouseEnabled = true;
    bool bTransparencyEnabled = false;
    bool bWantsFocus = false;
    bool bVisible = true;

private:
    std::atomic<unsigned> dirtyCount{0};
    unsigned cleanCount = 0;
};
