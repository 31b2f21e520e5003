// Drawing contexts on GDI+. Pixel (x, y) covers [x, x + 1) x [y, y + 1)
// (half-pixel offset mode), so fills cover whole pixels; GDI+ sets a
// one-pixel stroke on the pixels below and right of its path, so strokes
// run half a pixel up and left of the pixel centres (kStroke) to cover
// exactly the pixels the kit's drawing rules ask for.
#include "CDrawContext.h"
#include "CBitmap.h"
#include "Gdiplus.h"
#include "TextLine.h"

#include <cmath>
#include <vector>

using namespace Gdiplus;

namespace {
Graphics* G(void* p) { return static_cast<Graphics*>(p); }

const REAL kStroke = 0.f;   // where a stroke through pixel x runs
const REAL kCentre = 0.5f;  // a pixel's centre, for filled polygons

Color colour(const CColor& c)
{
    return Color(c.alpha, c.red, c.green, c.blue);
}

Graphics* newGraphics(CBitmap* target)
{
    Bitmap* b = target ? static_cast<Bitmap*>(target->getPlatformSurface()) : nullptr;
    if (!b)
        return nullptr;
    Graphics* g = new Graphics(b);
    if (g->GetLastStatus() != Ok) {
        delete g;
        return nullptr;
    }
    g->SetPixelOffsetMode(PixelOffsetModeHalf);
    g->SetCompositingMode(CompositingModeSourceOver);
    g->SetTextRenderingHint(TextRenderingHintAntiAlias);
    return g;
}

// The font of a context: the family by name, or the system's sans-serif
// when it is not installed; no family at all (a system without fonts)
// draws no text.
struct FontOf {
    FontFamily named;
    const FontFamily* family;
    INT style;
    REAL size;
    FontOf(const char* name, long pixels, long kitStyle) : named(widen(name ? name : "Arial").c_str())
    {
        family = named.GetLastStatus() == Ok && named.IsAvailable() ? &named : FontFamily::GenericSansSerif();
        style = ((kitStyle & kBoldFace) ? FontStyleBold : 0) | ((kitStyle & kItalicFace) ? FontStyleItalic : 0);
        size = pixels > 0 ? (REAL)pixels : 12.f;
    }
    bool usable() const { return family != nullptr; }
    REAL ascent() const { return size * family->GetCellAscent(style) / family->GetEmHeight(style); }
    REAL descent() const { return size * family->GetCellDescent(style) / family->GetEmHeight(style); }
};

REAL advance(Graphics* g, const Font& font, const std::wstring& text)
{
    RectF box(0, 0, 0, 0);
    g->MeasureString(text.c_str(), (INT)text.size(), &font, PointF(0, 0), StringFormat::GenericTypographic(), &box);
    return box.Width;
}
} // namespace

void* CDrawContext::newPlatformContext(CBitmap* target) { return newGraphics(target); }

void CDrawContext::flushPlatformContext(void* context) { G(context)->Flush(FlushIntentionSync); }

void CDrawContext::deletePlatformContext(void* context) { delete G(context); }

void CDrawContext::applyClip()
{
    if (!cr)
        return;
    G(cr)->SetClip(Rect((INT)clipRect.left, (INT)clipRect.top, (INT)clipRect.width(), (INT)clipRect.height()));
}

namespace {
// A pen of the context's line settings: butt ends, mitred joins, dashes
// of 3 pixels on and 3 off.
struct LinePen : Pen {
    LinePen(const CColor& color, CCoord width, CLineStyle style) : Pen(colour(color), (REAL)width)
    {
        SetStartCap(LineCapFlat);
        SetEndCap(LineCapFlat);
        SetLineJoin(LineJoinMiter);
        if (style == kLineOnOffDash) {
            // GDI+ counts dashes in line widths.
            const REAL dash[] = {3.f / (REAL)width, 3.f / (REAL)width};
            SetDashPattern(dash, 2);
        }
    }
};
} // namespace

void CDrawContext::applyLine()
{
    G(cr)->SetSmoothingMode(drawMode == kAntialias ? SmoothingModeAntiAlias : SmoothingModeNone);
    G(cr)->SetCompositingMode(CompositingModeSourceOver);
}

void CDrawContext::lineTo(const CPoint& point)
{
    if (cr) {
        applyLine();
        LinePen pen(frameColor, lineWidth, lineStyle);
        const REAL ox = (REAL)offset.h + kStroke, oy = (REAL)offset.v + kStroke;
        G(cr)->DrawLine(&pen, (REAL)penLoc.h + ox, (REAL)penLoc.v + oy, (REAL)point.h + ox, (REAL)point.v + oy);
    }
    penLoc = point;
}

void CDrawContext::drawPolygon(const CPoint* points, long count, const CDrawStyle style)
{
    if (!cr || !points || count < 2)
        return;
    applyLine();
    std::vector<PointF> path((size_t)count);
    auto place = [&](REAL shift) {
        for (long i = 0; i < count; ++i)
            path[(size_t)i] = PointF((REAL)(points[i].h + offset.h) + shift, (REAL)(points[i].v + offset.v) + shift);
    };
    if (style != kDrawStroked) {
        place(kCentre);
        SolidBrush brush(colour(fillColor));
        G(cr)->FillPolygon(&brush, path.data(), (INT)count);
    }
    if (style != kDrawFilled) {
        place(kStroke);
        // An open outline: the last point is not joined to the first.
        LinePen pen(frameColor, lineWidth, lineStyle);
        G(cr)->DrawLines(&pen, path.data(), (INT)count);
    }
}

void CDrawContext::drawRect(const CRect& rect, const CDrawStyle style)
{
    if (!cr || rect.isEmpty())
        return;
    applyLine();
    const REAL l = (REAL)(rect.left + offset.h), t = (REAL)(rect.top + offset.v);
    if (style != kDrawStroked) {
        SolidBrush brush(colour(fillColor));
        G(cr)->FillRectangle(&brush, l, t, (REAL)rect.width(), (REAL)rect.height());
    }
    if (style != kDrawFilled) {
        const REAL half = (REAL)lineWidth / 2.f - kCentre + kStroke;
        LinePen pen(frameColor, lineWidth, lineStyle);
        G(cr)->DrawRectangle(&pen, l + half, t + half, (REAL)(rect.width() - lineWidth),
                             (REAL)(rect.height() - lineWidth));
    }
}

void CDrawContext::drawEllipse(const CRect& rect, const CDrawStyle style)
{
    if (!cr || rect.isEmpty())
        return;
    applyLine();
    const REAL l = (REAL)(rect.left + offset.h), t = (REAL)(rect.top + offset.v);
    const REAL w = (REAL)rect.width(), h = (REAL)rect.height();
    if (style != kDrawStroked) {
        SolidBrush brush(colour(fillColor));
        G(cr)->FillEllipse(&brush, l, t, w, h);
    }
    if (style != kDrawFilled) {
        const REAL half = (REAL)lineWidth / 2.f;
        const REAL shift = kStroke - kCentre;
        LinePen pen(frameColor, lineWidth, lineStyle);
        G(cr)->DrawEllipse(&pen, l + half + shift, t + half + shift, std::max(w - 2 * half, 1.f),
                           std::max(h - 2 * half, 1.f));
    }
}

void CDrawContext::drawPoint(const CPoint& point, CColor color)
{
    if (!cr)
        return;
    G(cr)->SetSmoothingMode(SmoothingModeNone);
    G(cr)->SetCompositingMode(CompositingModeSourceOver);
    SolidBrush brush(colour(color));
    G(cr)->FillRectangle(&brush, (REAL)(point.h + offset.h), (REAL)(point.v + offset.v), 1.f, 1.f);
}

void CDrawContext::applyFont()
{
    // GDI+ takes the font with each call; nothing is kept in the context.
}

CCoord CDrawContext::getStringWidth(const char* string)
{
    if (!cr || !string || !*string)
        return 0;
    FontOf f(font ? font->getName() : nullptr, fontSize, fontStyle);
    if (!f.usable())
        return 0;
    Font gdiFont(f.family, f.size, f.style, UnitPixel);
    return (CCoord)std::lround(advance(G(cr), gdiFont, widenKitText(string)));
}

void CDrawContext::drawString(const char* string, const CRect& rect, const short opaque,
                              const CHoriTxtAlign hAlign)
{
    if (!cr || rect.isEmpty())
        return;
    if (opaque)
        drawRect(rect, kDrawFilled);
    if (!string || !*string)
        return;
    Graphics* g = G(cr);
    FontOf f(font ? font->getName() : nullptr, fontSize, fontStyle);
    if (!f.usable())
        return;
    Font gdiFont(f.family, f.size, f.style, UnitPixel);
    const std::wstring text = widenKitText(string);
    const REAL width = advance(g, gdiFont, text);
    const REAL l = (REAL)(rect.left + offset.h), t = (REAL)(rect.top + offset.v);
    const REAL x = alignedTextLeft(l, (REAL)rect.width(), width, hAlign);
    const REAL top = centredTextTop(t, (REAL)rect.height(), f.ascent(), f.descent());
    g->SetClip(Rect((INT)l, (INT)t, (INT)rect.width(), (INT)rect.height()), CombineModeIntersect);
    g->SetCompositingMode(CompositingModeSourceOver);
    SolidBrush brush(colour(fontColor));
    g->DrawString(text.c_str(), (INT)text.size(), &gdiFont, PointF(std::round(x), std::round(top)),
                  StringFormat::GenericTypographic(), &brush);
    applyClip();
    if (fontStyle & kUnderlineFace)
        underlineText(*this, x, width, top + f.ascent());
}
