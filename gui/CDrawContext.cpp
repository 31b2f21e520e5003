// The parts of the drawing contexts that every backend shares: their life
// with the target bitmap, state, clipping bounds and fonts, off-screen
// contexts. The drawing itself is the backend's
// (linux/CairoDrawContext.cpp, win32/GdiplusDrawContext.cpp).
#include "CDrawContext.h"
#include "CBitmap.h"

CDrawContext::CDrawContext(CFrame* frame, CBitmap* target) : frame(frame), target(target)
{
    // The font is taken before the early return, so a context without a target still holds a
    // referenced font.
    font = kSystemFont;
    font->remember();
    fontSize = font->getSize();
    fontStyle = font->getStyle();
    // COffscreenContext passes null here and attaches a bitmap of its own afterwards.
    if (!target)
        return;
    target->remember();
    attachTarget();
}

CDrawContext::~CDrawContext()
{
    // The platform context draws into the target's pixels, so it is flushed and deleted before the
    // bitmap's reference is given up.
    if (cr) {
        flushPlatformContext(cr);
        deletePlatformContext(cr);
    }
    if (target) {
        // The pixels changed: the bitmap's keyed copy is stale.
        target->dropKeyed();
        target->forget();
    }
    if (font)
        font->forget();
}

void CDrawContext::attachTarget()
{
    cr = newPlatformContext(target);
    if (cr)
        resetClipRect();
}

// The offset is left as it is; only the drawing state, pen position and clip go back.
void CDrawContext::resetState()
{
    fillColor = kBlackCColor;
    frameColor = kBlackCColor;
    fontColor = kWhiteCColor;
    lineWidth = 1;
    drawMode = kCopyMode;
    lineStyle = kLineSolid;
    setFont(kSystemFont);
    penLoc = CPoint();
    resetClipRect();
}

void CDrawContext::setClipRect(const CRect& clip)
{
    clipRect = clip;
    // clipRect is kept in target pixels, and getClipRect takes the offset off again. With an
    // offset of 10, a clip from 0 to 20 is stored as 10 to 30, then cut to the bitmap.
    clipRect.offset(offset.h, offset.v);
    if (target)
        clipRect.bound(CRect(0, 0, target->getWidth(), target->getHeight()));
    applyClip();
}

void CDrawContext::resetClipRect()
{
    clipRect = target ? CRect(0, 0, target->getWidth(), target->getHeight()) : CRect();
    applyClip();
}

void CDrawContext::setFont(const CFontRef f, const long& size, const long& style)
{
    CFontRef use = f ? f : kSystemFont;
    // The new font is remembered before the old one is forgotten; if both are the same object, the
    // other order could delete it while in use.
    use->remember();
    if (font)
        font->forget();
    font = use;
    fontSize = size > 0 ? size : (long)font->getSize();
    fontStyle = style >= 0 ? style : font->getStyle();
}

void CDrawContext::moveTo(const CPoint& point) { penLoc = point; }

COffscreenContext::COffscreenContext(CFrame* frame, long width, long height, const CColor backgroundColor)
    : CDrawContext(frame, nullptr)
{
    // The context owns this bitmap's first reference, and the base destructor gives it up.
    target = new CBitmap(width, height);
    attachTarget();
    // A background with alpha 0 is not painted. The fill colour is borrowed for the fill and put
    // back, so callers still start with the default.
    if (cr && backgroundColor.alpha != 0) {
        CColor keep = fillColor;
        fillColor = backgroundColor;
        fillRect(clipRect);
        fillColor = keep;
    }
}

COffscreenContext::COffscreenContext(CBitmap* bitmap) : CDrawContext(nullptr, bitmap) {}

COffscreenContext::~COffscreenContext() = default;

void COffscreenContext::copyFrom(CDrawContext* destination, CRect destRect, CPoint srcOffset)
{
    if (!destination || !target)
        return;
    // Pending drawing must reach the bitmap's pixels before they are read as the source.
    if (cr)
        flushPlatformContext(cr);
    target->draw(destination, destRect, srcOffset);
}

CCoord COffscreenContext::getWidth() const { return target ? target->getWidth() : 0; }
CCoord COffscreenContext::getHeight() const { return target ? target->getHeight() : 0; }
