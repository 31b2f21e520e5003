// The parts of the drawing contexts that every backend shares: state,
// clipping bounds and fonts. The drawing itself is the backend's
// (linux/CairoDrawContext.cpp, win32/GdiplusDrawContext.cpp).
#include "CDrawContext.h"
#include "CBitmap.h"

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
    use->remember();
    if (font)
        font->forget();
    font = use;
    fontSize = size > 0 ? size : (long)font->getSize();
    fontStyle = style >= 0 ? style : font->getStyle();
}

void CDrawContext::moveTo(const CPoint& point) { penLoc = point; }

COffscreenContext::~COffscreenContext() = default;

CCoord COffscreenContext::getWidth() const { return target ? target->getWidth() : 0; }
CCoord COffscreenContext::getHeight() const { return target ? target->getHeight() : 0; }
