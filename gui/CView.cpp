/*
 * Keeps a view's rectangle, mouse area, background and links to its frame and parent, with default
 * answers to events for derived classes to override. New content is marked through setDirty and
 * drawn later by the frame, while changes of place or visibility go to the frame's invalidRect at
 * once. Without a frame, between removed and attached, those calls reach nobody.
 */
#include "CView.h"
#include "CFrame.h"

CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

// The copy holds its own reference to the shared background. It starts detached and clean, since
// frame, parent and dirty counters keep their defaults.
CView::CView(const CView& o)
    : CBaseObject(o), size(o.size), mouseableArea(o.mouseableArea), pBackground(o.pBackground),
      bMouseEnabled(o.bMouseEnabled), bTransparencyEnabled(o.bTransparencyEnabled), bWantsFocus(o.bWantsFocus),
      bVisible(o.bVisible)
{
    if (pBackground)
        pBackground->remember();
}

CView::~CView()
{
    if (pParentFrame)
        CFrame::viewGone(pParentFrame, this);
    if (pBackground)
        pBackground->forget();
}

void CView::draw(CDrawContext* context)
{
    if (pBackground)
        pBackground->draw(context, size);
    // This clears marks set during drawing too, and markDrawn brings them back: with snapshot 5
    // and one new mark the count is 6, cleanCount becomes 6 here, then 5 again, so the view is
    // dirty.
    setDirty(false);
}

bool CView::isDirty() const { return dirtyCount.load(std::memory_order_acquire) != cleanCount; }

void CView::setDirty(const bool val)
{
    if (val)
        dirtyCount.fetch_add(1, std::memory_order_acq_rel);
    else
        cleanCount = dirtyCount.load(std::memory_order_acquire);
}

void CView::markDrawn(unsigned snapshot, float /*valueSnapshot*/)
{
    // Only marks that were there before drawing began are cleared; a mark
    // set during the drawing (by the view itself or by another thread)
    // brings the view back in the next idle.
    cleanCount = snapshot;
}

void CView::invalid()
{
    setDirty(false);
    if (pParentFrame)
        pParentFrame->invalidRect(getVisibleSize());
}

void CView::invalidRect(const CRect& rect)
{
    if (pParentFrame)
        pParentFrame->invalidRect(rect);
}

CMouseEventResult CView::onMouseDown(CPoint&, const long&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const long&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const long&) { return kMouseEventNotImplemented; }
bool CView::onWheel(const CPoint&, const float&, const long&) { return false; }
long CView::onKeyDown(VstKeyCode&) { return -1; }
long CView::onKeyUp(VstKeyCode&) { return -1; }

bool CView::hitTest(const CPoint& where, const long) { return mouseableArea.pointInside(where); }

void CView::setVisible(bool state)
{
    if (state == bVisible)
        return;
    bVisible = state;
    if (pParentFrame)
        pParentFrame->invalidRect(size);
}

void CView::setViewSize(const CRect& rect, bool inval)
{
    // The old rectangle is reported before size changes, so that the area the view leaves is
    // redrawn too.
    if (inval && pParentFrame)
        pParentFrame->invalidRect(size);
    // A mouseable area that was the whole view stays the whole view.
    if (mouseableArea == size)
        mouseableArea = rect;
    size = rect;
    if (inval)
        invalid();
}

CRect CView::getVisibleSize() const
{
    CRect r = size;
    // The frame is a CView itself and is not bounded by itself. A view from 380 to 450 in a frame
    // from 0 to 400 gives 380 to 400.
    if (pParentFrame && static_cast<const CView*>(pParentFrame) != this)
        r.bound(static_cast<const CView*>(pParentFrame)->getViewSize());
    return r;
}

void CView::setBackground(CBitmap* background)
{
    setBitmapReference(pBackground, background);
    setDirty(true);
}

bool CView::attached(CView* parent)
{
    pParentView = parent;
    pParentFrame = parent ? parent->getFrame() : nullptr;
    return true;
}

bool CView::removed(CView* /*parent*/)
{
    // With pParentFrame null the destructor no longer calls viewGone.
    pParentView = nullptr;
    pParentFrame = nullptr;
    return true;
}
