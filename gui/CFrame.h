// The frame: the editor's top view, holding every other view in z-order
// (first added lies lowest). It owns a picture of the whole editor into
// which views draw; in a window it shows that picture, headless (no parent
// window, or kHeadlessWindow) it only keeps it, for tests to read.
//
// Dispatch rules:
// - A modal view receives every mouse event. Otherwise a mouse-down goes
//   from the top of the z-order down, skipping hidden and mouse-disabled
//   views and views whose hitTest refuses; "not handled" (or not
//   implemented) falls through to the next view. The view that answers
//   kMouseEventHandled gets the following moves and the up; a view that
//   answers kMouseDownEventHandledButDontNeedMovedOrUpEvents gets none.
// - A mouse-down outside the focus view ends its focus first; the view that
//   took the mouse-down becomes the focus view when it is a control or wants
//   focus and the handler did not hand the focus elsewhere itself (so the
//   editor knows which control is being dragged).
// - Moves without a button go to the modal view, else to the top view under
//   the pointer that handles them.
// - Keys go to the focus view, then to the modal view.
// - Each handler runs while the frame holds a reference to its view, so a
//   view may remove and release itself in its own handler.
//
// Drawing rules: idle() redraws by region: the parts of the frame that
// were invalidated and the rectangles of dirty views. For each region the
// frame background is drawn first, then every visible view that meets the
// region, in z-order, each clipped to its own rectangle and starting from a
// fresh drawing state. Hidden views are neither drawn nor hit.
#pragma once

#include "CView.h"

#include <thread>
#include <vector>

class CFrame;
class COptionMenu;
class CPlatformFrame;

// What a frame needs of its editor.
class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual void doIdleStuff() {}
    virtual long getKnobMode() const { return 2; } // kLinearMode
    virtual void beginEdit(long /*index*/) {}
    virtual void endEdit(long /*index*/) {}
    virtual CFrame* getFrame() { return nullptr; }
};

// A parent window value that opens a frame without any window.
extern void* const kHeadlessWindow;

class CFrame : public CView {
public:
    CFrame(const CRect& size, void* systemWindow, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // Pumps the window's events (in a window), then redraws what is dirty
    // and shows it. doIdleStuff does the same; called from inside an event
    // handler it only redraws.
    void idle();
    void doIdleStuff() { idle(); }

    // addView takes over the caller's reference; removeView with withForget
    // releases it, without it only detaches the view.
    virtual bool addView(CView* view);
    virtual bool removeView(CView* view, const bool& withForget = true);
    virtual bool removeAll(const bool& withForget = true);
    bool isChild(CView* view) const;
    long getNbViews() const { return (long)children.size(); }
    CView* getView(long index) const;

    // Fails when another modal view is shown or the view is attached
    // already. A modal view is added as the top child; clearing the modal
    // view (null) removes it without releasing it.
    bool setModalView(CView* view);
    CView* getModalView() const { return modalView; }
    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }

    bool getCurrentMouseLocation(CPoint& where);
    long getCurrentMouseButtons();

    void invalidRect(const CRect& rect);
    void invalid() override { invalidRect(size); }
    // Draws the rectangle at once into context (frame background and views).
    void redrawRect(CDrawContext* context, const CRect& rect);
    void draw(CDrawContext* context) override;
    // A context on the frame's picture; the caller forgets it.
    CDrawContext* createDrawContext();

    bool setSize(CCoord width, CCoord height);
    bool getSize(CRect* rect) const
    {
        *rect = size;
        return true;
    }
    bool getSize(CRect& rect) const
    {
        rect = size;
        return true;
    }
    void setViewSize(const CRect& rect, bool invalid = true) override;

    // The thread that made the frame (the host's user-interface thread, the
    // one that opened the editor). Only it may touch the frame's views;
    // other threads (the audio thread setting parameters) only set control
    // values and dirty marks.
    std::thread::id getOwnerThread() const { return ownerThread; }
    bool isOwnerThread() const { return std::this_thread::get_id() == ownerThread; }

    // Writes the frame's picture (what it shows, or would show in a window)
    // to a PNG file; false when it cannot be written.
    bool writePicture(const char* path) const;

    VSTGUIEditorInterface* getEditor() const { return editor; }
    void* getSystemWindow() const { return systemWindow; }
    bool isHeadless() const { return platform == nullptr; }
    CPlatformFrame* getPlatformFrame() const { return platform; }

    // Events from the window backend or from tests.
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;
    long onKeyDown(VstKeyCode& keyCode) override;
    long onKeyUp(VstKeyCode& keyCode) override;

    // The frame picture's pixel at (x, y), for tests.
    bool getPixel(CCoord x, CCoord y, CColor& color) const;
    CBitmap* getPicture() const { return picture; }

    // Shows a menu with the window system; false when it cannot (headless).
    bool popupMenu(COptionMenu* menu, const CRect& where, COptionMenu*& chosen, long& index);

    bool isTypeOf(const char* s) const override { return !std::strcmp(s, "CFrame") || CView::isTypeOf(s); }
    CView* newCopy() const override { return nullptr; }

    // Called by a view's destructor: forgets pointers to it.
    static void viewGone(CFrame* frame, CView* view);

private:
    void viewGone(CView* view);
    long sendKey(VstKeyCode& keyCode, long (CView::*handler)(VstKeyCode&));
    void captureMouse(CView* view);
    void releaseMouse();
    void drawRegion(CDrawContext* context, const CRect& region, std::vector<CView*>* drawn);
    void redrawInvalid();

    VSTGUIEditorInterface* editor;
    void* systemWindow;
    std::thread::id ownerThread = std::this_thread::get_id();
    CPlatformFrame* platform = nullptr;
    CBitmap* picture = nullptr;
    std::vector<CView*> children;
    std::vector<CRect> invalidRects;
    CView* modalView = nullptr;
    CView* focusView = nullptr;
    CView* mouseDownView = nullptr;
    CPoint lastMouse;
    long lastButtons = 0;
    bool inIdle = false;
    bool presentAll = false;
};
