/*
 * Routes mouse, wheel and key events to child views and repaints invalid regions into one picture,
 * which goes to the platform window when there is one. The children vector is the z-order:
 * painting walks it forwards, hit testing backwards. Invalid rectangles pile up between idles, and
 * redrawInvalid takes them all, draws them and presents the result. The frame holds one reference
 * per child and one for the view that captured the mouse, while the focus and modal pointers own
 * nothing and are cleared when their view goes.
 */
#include "CFrame.h"
#include "CPlatformFrame.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

// All bits set, so it differs from null. The constructor only compares systemWindow with it and
// creates no platform frame on a match.
void* const kHeadlessWindow = reinterpret_cast<void*>(~uintptr_t(0));

namespace {
// Frames alive in the process: a view that outlives its frame must not
// call into it. Two instances may have their editors on two user-interface
// threads, so the list is guarded (the audio thread never reaches it).
std::vector<CFrame*>& liveFrames()
{
    // Built on first use, so a frame constructed during static initialisation elsewhere still
    // finds a ready list.
    static std::vector<CFrame*> frames;
    return frames;
}

std::mutex& liveFramesLock()
{
    static std::mutex lock;
    return lock;
}

constexpr long kAnyButton = kLButton | kMButton | kRButton;
// Bounds the search in invalidRect: the 33rd separate rectangle makes the whole list collapse into
// one.
constexpr size_t kMaxInvalidRects = 32;
} // namespace

CFrame::CFrame(const CRect& rect, void* systemWindow, VSTGUIEditorInterface* editor)
    : CView(rect), editor(editor), systemWindow(systemWindow)
{
    pParentFrame = this;
    picture = new CBitmap(rect.width(), rect.height());
    {
        std::lock_guard<std::mutex> lock(liveFramesLock());
        // Registered before the platform frame is created, because that call already receives this
        // frame.
        liveFrames().push_back(this);
    }
    if (systemWindow && systemWindow != kHeadlessWindow)
        platform = CPlatformFrame::create(this, systemWindow, rect);
    invalid();
}

CFrame::~CFrame()
{
    // Cleared directly instead of through setFocusView, so no looseFocus handler runs during
    // teardown.
    focusView = nullptr;
    modalView = nullptr;
    releaseMouse();
    // Views go while the picture, platform and live entry still exist. It must also stay outside
    // the lock below: a view destroyed here may call viewGone, which takes the same non-recursive
    // mutex.
    removeAll(true);
    delete platform;
    platform = nullptr;
    picture->forget();
    {
        std::lock_guard<std::mutex> lock(liveFramesLock());
        auto& frames = liveFrames();
        frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    }
    pParentFrame = nullptr;
}

// The frame pointer may be stale, so it is only compared with the live entries until one matches.
// The lock is held through the member call, which therefore must not create or destroy a frame.
void CFrame::viewGone(CFrame* frame, CView* view)
{
    std::lock_guard<std::mutex> lock(liveFramesLock());
    auto& frames = liveFrames();
    if (std::find(frames.begin(), frames.end(), frame) != frames.end())
        frame->viewGone(view);
}

// The captured view needs no check here, since captureMouse holds a reference that keeps it alive.
void CFrame::viewGone(CView* view)
{
    if (focusView == view)
        focusView = nullptr;
    if (modalView == view)
        modalView = nullptr;
}

// On false no reference has been taken over, so the caller still owns the view.
bool CFrame::addView(CView* view)
{
    if (!view || view->isAttached() || view == this)
        return false;
    // Listed before attached() runs, so a handler there already finds the view with isChild.
    children.push_back(view);
    view->attached(this);
    invalidRect(view->getViewSize());
    return true;
}

bool CFrame::removeView(CView* view, const bool& withForget)
{
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end())
        return false;
    // The child reference outlives the list entry: it keeps the view valid through releaseMouse,
    // which drops the capture's reference, and through removed(). The final forget may destroy the
    // view, so nothing touches it afterwards.
    children.erase(it);
    if (focusView == view)
        focusView = nullptr;
    if (modalView == view)
        modalView = nullptr;
    if (mouseDownView == view)
        releaseMouse();
    invalidRect(view->getViewSize());
    view->removed(this);
    if (withForget)
        view->forget();
    return true;
}

bool CFrame::removeAll(const bool& withForget)
{
    std::vector<CView*> all;
    // The list is emptied before any handler runs, so a removed() that calls back into the frame
    // cannot disturb the loop and sees no children.
    all.swap(children);
    focusView = nullptr;
    modalView = nullptr;
    releaseMouse();
    for (CView* v : all) {
        v->removed(this);
        if (withForget)
            v->forget();
    }
    invalid();
    return true;
}

bool CFrame::isChild(CView* view) const
{
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CFrame::getView(long index) const
{
    return index >= 0 && index < (long)children.size() ? children[(size_t)index] : nullptr;
}

bool CFrame::setModalView(CView* view)
{
    if (view && (modalView || view->isAttached()))
        return false;
    // Past the check above, a set modalView means view is null, so this branch only closes and
    // never swaps one modal view for another.
    if (modalView) {
        CView* old = modalView;
        modalView = nullptr;
        removeView(old, false);
    }
    if (view) {
        if (!addView(view))
            return false;
        modalView = view;
    }
    return true;
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView)
        return;
    CView* old = focusView;
    // Stored before the old view is told, so a looseFocus handler that moves the focus again is
    // not overwritten. The extra reference keeps the old view alive while its handler runs.
    focusView = view;
    if (old) {
        old->remember();
        old->looseFocus();
        old->forget();
    }
}

void CFrame::captureMouse(CView* view)
{
    // Callers hold their own reference to the view, so dropping an earlier capture of the same
    // view cannot destroy it before remember().
    releaseMouse();
    view->remember();
    mouseDownView = view;
}

void CFrame::releaseMouse()
{
    CView* v = mouseDownView;
    // Cleared before forget(), which may destroy the view and call back into the frame.
    mouseDownView = nullptr;
    if (v)
        v->forget();
}

namespace {
bool takesMouse(CView* v, const CPoint& where, long buttons)
{
    return v->isVisible() && v->getMouseEnabled() && v->hitTest(where, buttons);
}

bool handled(CMouseEventResult r) { return r == kMouseEventHandled || r == kMouseDownEventHandledButDontNeedMovedOrUpEvents; }

// A copy of the children with a reference each, so that handlers may
// change the list while it is walked.
struct Snapshot {
    explicit Snapshot(const std::vector<CView*>& c) : views(c)
    {
        for (CView* v : views)
            v->remember();
    }
    ~Snapshot()
    {
        for (CView* v : views)
            v->forget();
    }
    std::vector<CView*> views;
};
} // namespace

CMouseEventResult CFrame::onMouseDown(CPoint& where, const long& buttons)
{
    lastMouse = where;
    lastButtons = buttons;
    // A new press ends any earlier capture, for example when a second button goes down during a
    // drag.
    releaseMouse();
    if (focusView && !focusView->getViewSize().pointInside(where))
        setFocusView(nullptr);
    if (modalView) {
        CView* v = modalView;
        v->remember();
        // The handler gets a copy, so changes it makes to the point reach neither the caller nor
        // the next view.
        CPoint p = where;
        CMouseEventResult r = v->onMouseDown(p, buttons);
        // The handler may have closed the modal view; capturing it then would send later moves to
        // a detached view.
        if (r == kMouseEventHandled && v->getFrame() == this && isChild(v))
            captureMouse(v);
        v->forget();
        return r;
    }
    Snapshot snap(children);
    for (auto it = snap.views.rbegin(); it != snap.views.rend(); ++it) {
        CView* v = *it;
        // The snapshot keeps views alive but not attached: a handler that ran earlier in this loop
        // may have removed this one.
        if (!isChild(v) || !takesMouse(v, where, buttons))
            continue;
        CView* focusBefore = focusView;
        CPoint p = where;
        CMouseEventResult r = v->onMouseDown(p, buttons);
        if (!handled(r))
            continue;
        if (r == kMouseEventHandled && isChild(v))
            captureMouse(v);
        if (focusView == focusBefore && (v->wantsFocus() || v->isTypeOf("CControl")) && isChild(v))
            setFocusView(v);
        return r;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const long& buttons)
{
    lastMouse = where;
    // Releasing one button counts as all released.
    lastButtons = 0;
    if (mouseDownView) {
        CView* v = mouseDownView;
        // The capture ends before the handler runs, so a handler that opens a menu or pumps events
        // does not find itself still captured.
        mouseDownView = nullptr; // the reference moves to v
        CPoint p = where;
        CMouseEventResult r = v->onMouseUp(p, buttons);
        v->forget();
        return r;
    }
    if (modalView) {
        CView* v = modalView;
        v->remember();
        CPoint p = where;
        CMouseEventResult r = v->onMouseUp(p, buttons);
        v->forget();
        return r;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const long& buttons)
{
    lastMouse = where;
    lastButtons = buttons;
    // A capture outranks the modal view, so a drag that opens a modal view keeps getting its own
    // moves.
    CView* target = mouseDownView ? mouseDownView : modalView;
    if (target) {
        target->remember();
        CPoint p = where;
        CMouseEventResult r = target->onMouseMoved(p, buttons);
        target->forget();
        return r;
    }
    // A button is down but no view captured it, as after a press on empty space; such moves are
    // dropped so that views don't mistake them for hovering.
    if (buttons & kAnyButton)
        return kMouseEventNotHandled;
    Snapshot snap(children);
    for (auto it = snap.views.rbegin(); it != snap.views.rend(); ++it) {
        CView* v = *it;
        if (!isChild(v) || !takesMouse(v, where, buttons))
            continue;
        CPoint p = where;
        CMouseEventResult r = v->onMouseMoved(p, buttons);
        if (handled(r))
            return r;
    }
    return kMouseEventNotHandled;
}

bool CFrame::onWheel(const CPoint& where, const float& distance, const long& buttons)
{
    if (modalView) {
        CView* v = modalView;
        v->remember();
        bool r = v->onWheel(where, distance, buttons);
        v->forget();
        return r;
    }
    Snapshot snap(children);
    for (auto it = snap.views.rbegin(); it != snap.views.rend(); ++it) {
        CView* v = *it;
        if (isChild(v) && takesMouse(v, where, buttons) && v->onWheel(where, distance, buttons))
            return true;
    }
    return false;
}

// Keys go to the focus view, then to the modal view; each is held while
// its handler runs.
long CFrame::sendKey(VstKeyCode& keyCode, long (CView::*handler)(VstKeyCode&))
{
    // -1 means the key was not taken; another result ends the search. When one view is both focus
    // and modal, the second entry is null so it is not asked twice.
    long r = -1;
    for (CView* v : {focusView, modalView != focusView ? modalView : nullptr}) {
        if (!v || r != -1)
            continue;
        v->remember();
        r = (v->*handler)(keyCode);
        v->forget();
    }
    return r;
}

long CFrame::onKeyDown(VstKeyCode& keyCode) { return sendKey(keyCode, &CView::onKeyDown); }

long CFrame::onKeyUp(VstKeyCode& keyCode) { return sendKey(keyCode, &CView::onKeyUp); }

bool CFrame::getCurrentMouseLocation(CPoint& where)
{
    long buttons = 0;
    // The live pointer is preferred; headless, or when the query fails, the last event's position
    // stands in, so the result is true either way.
    if (platform && platform->getMouse(where, buttons))
        return true;
    where = lastMouse;
    return true;
}

long CFrame::getCurrentMouseButtons()
{
    CPoint where;
    long buttons = 0;
    if (platform && platform->getMouse(where, buttons))
        return buttons;
    return lastButtons;
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect r = rect;
    r.bound(size);
    if (r.isEmpty())
        return;
    // Merges with the first overlapping entry: (0, 0, 10, 10) and (5, 5, 20, 20) become (0, 0, 20,
    // 20). The grown rectangle may now overlap later entries, which only costs painting those
    // pixels twice.
    for (CRect& have : invalidRects) {
        if (have.rectOverlap(r)) {
            have.unite(r);
            return;
        }
    }
    invalidRects.push_back(r);
    if (invalidRects.size() > kMaxInvalidRects) {
        CRect all;
        for (const CRect& x : invalidRects)
            all.unite(x);
        invalidRects.assign(1, all);
    }
}

void CFrame::drawRegion(CDrawContext* context, const CRect& region, std::vector<CView*>* drawn)
{
    context->resetState();
    context->setClipRect(region);
    context->setFillColor(kBlackCColor);
    // Black goes down first so that translucent backgrounds and views never blend with the
    // previous picture.
    context->fillRect(region);
    // The offset picks the matching part of the bitmap: a region starting at x 30 in a frame
    // starting at 0 reads from column 30.
    if (pBackground)
        pBackground->draw(context, region, CPoint(region.left - size.left, region.top - size.top));
    for (CView* v : children) {
        if (!v->isVisible() || !v->checkUpdate(region))
            continue;
        CRect clip = v->getVisibleSize();
        clip.bound(region);
        if (clip.isEmpty())
            continue;
        // resetState also restores the full clip, so the view's clip has to be set after it.
        context->resetState();
        context->setClipRect(clip);
        if (drawn && std::find(drawn->begin(), drawn->end(), v) == drawn->end())
            drawn->push_back(v);
        v->drawRect(context, clip);
    }
    context->resetState();
}

void CFrame::redrawInvalid()
{
    if (isDirty()) {
        // The frame itself marked dirty: everything is drawn again.
        setDirty(false);
        invalidRect(size);
    }
    for (CView* v : children)
        if (v->isVisible() && v->isDirty())
            invalidRect(v->getVisibleSize());
    // Nothing is invalid, but someone may have drawn straight into the picture, which still has to
    // reach the window.
    if (invalidRects.empty()) {
        if (presentAll && platform)
            platform->present(picture, size);
        presentAll = false;
        return;
    }
    std::vector<CRect> regions;
    // Taken out before drawing, so rectangles invalidated by a draw handler wait in the fresh list
    // for the next pass.
    regions.swap(invalidRects);
    // Snapshot the dirty state of every view first: marks that arrive while
    // drawing survive for the next idle.
    struct Mark {
        CView* view;
        unsigned dirty;
        float value;
    };
    std::vector<Mark> marks;
    marks.reserve(children.size());
    // If the audio thread moves a value from 0.3 to 0.5 during drawing, markDrawn still receives
    // 0.3, so the change is not lost.
    for (CView* v : children)
        marks.push_back({v, v->dirtySnapshot(), v->drawValueSnapshot()});
    std::vector<CView*> drawn;
    CDrawContext* context = new CDrawContext(this, picture);
    CRect shown;
    for (const CRect& r : regions) {
        drawRegion(context, r, &drawn);
        shown.unite(r);
    }
    context->forget();
    // Only views that were painted are marked; a hidden dirty view stays dirty until it is shown.
    for (const Mark& m : marks)
        if (std::find(drawn.begin(), drawn.end(), m.view) != drawn.end())
            m.view->markDrawn(m.dirty, m.value);
    if (platform)
        platform->present(picture, presentAll ? size : shown);
    presentAll = false;
}

void CFrame::idle()
{
    // Handlers run by processEvents may call idle again; the flag keeps that inner call from
    // pumping events recursively.
    if (inIdle) {
        redrawInvalid();
        return;
    }
    inIdle = true;
    if (platform)
        platform->processEvents();
    redrawInvalid();
    inIdle = false;
}

void CFrame::redrawRect(CDrawContext* context, const CRect& rect)
{
    CRect r = rect;
    r.bound(size);
    if (!context || r.isEmpty())
        return;
    // With no drawn list, no view is marked as drawn, so dirty ones are painted again at the next
    // idle.
    drawRegion(context, r, nullptr);
    // Drawing into the frame's own picture leaves the window behind, so the next redraw presents
    // all of it; other targets don't affect the window.
    if (context->getTarget() == picture)
        presentAll = true;
}

void CFrame::draw(CDrawContext* context) { redrawRect(context, size); }

bool CFrame::writePicture(const char* path) const
{
    return picture->writeToPath(path);
}

CDrawContext* CFrame::createDrawContext()
{
    // What the caller will draw is unknown, so the whole picture is presented next time.
    presentAll = true;
    return new CDrawContext(this, picture);
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    if (width <= 0 || height <= 0)
        return false;
    // The top left corner stays put: (10, 10, 110, 60) set to 200 by 100 becomes (10, 10, 210,
    // 110).
    CRect r(size.left, size.top, size.left + width, size.top + height);
    setViewSize(r, true);
    return true;
}

void CFrame::setViewSize(const CRect& rect, bool /*invalid*/)
{
    // A pure move keeps the picture; a change of width or height needs a new bitmap and resizes
    // the window too.
    if (rect.width() != size.width() || rect.height() != size.height()) {
        CBitmap* p = new CBitmap(rect.width(), rect.height());
        picture->forget();
        picture = p;
        if (platform)
            platform->setSize(rect.width(), rect.height());
    }
    size = rect;
    mouseableArea = rect;
    // Pending rectangles were clipped to the old size, so one covering the new size replaces them,
    // whatever the unused flag says.
    invalidRects.clear();
    invalidRect(size);
    for (CView* v : children)
        v->parentSizeChanged();
}

bool CFrame::getPixel(CCoord x, CCoord y, CColor& color) const { return picture->getPixel(x, y, color); }

bool CFrame::popupMenu(COptionMenu* menu, const CRect& where, COptionMenu*& chosen, long& index)
{
    // Without a platform frame, chosen and index are left untouched.
    return platform && platform->popupMenu(menu, where, chosen, index);
}
