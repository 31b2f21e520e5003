// Drawing contexts on Cocoa: NSBezierPath for lines and shapes, NSColor,
// NSFont and attributed strings for text. Integer coordinates address
// pixels; lines are stroked through pixel centres, fills cover whole pixels.
#include "CDrawContext.h"
#include "CBitmap.h"
#include "CocoaContext.h"
#include "KitText.h"
#include "TextLine.h"

#include <cmath>

namespace {
CocoaContext* C(void* p) { return static_cast<CocoaContext*>(p); }

NSColor* color(const CColor& c)
{
    return [NSColor colorWithDeviceRed:c.red / 255.0 green:c.green / 255.0 blue:c.blue / 255.0 alpha:c.alpha / 255.0];
}

// A path through pixel centres (points of the target, top-left origin).
NSPoint centre(const CocoaContext* c, double x, double y) { return NSMakePoint(x + 0.5, c->surface->height - y - 0.5); }

NSString* text(const char* s)
{
    NSString* t = [NSString stringWithUTF8String:validUtf8(s).c_str()];
    return t ? t : @"";
}

} // namespace

NSFont* cocoaFont(const char* family, double size, long style)
{
    NSString* name = [NSString stringWithUTF8String:family ? family : "Arial"];
    NSFont* font = [NSFont fontWithName:name size:size];
#if defined(GNUSTEP)
    // GNUstep: fonts are found by their own names, with no alias for the
    // Mac's families; Arial's metric twin stands in, as on Linux.
    if (!font && [name isEqualToString:@"Arial"])
        font = [NSFont fontWithName:@"LiberationSans" size:size];
#endif
    if (!font)
        font = [NSFont userFontOfSize:size];
    NSFontManager* fonts = [NSFontManager sharedFontManager];
    if (style & kBoldFace)
        font = [fonts convertFont:font toHaveTrait:NSBoldFontMask];
    if (style & kItalicFace)
        font = [fonts convertFont:font toHaveTrait:NSItalicFontMask];
    return font;
}

void* CDrawContext::newPlatformContext(CBitmap* target)
{
    CocoaSurface* s = static_cast<CocoaSurface*>(target->getPlatformSurface());
    return s ? new CocoaContext{s, CRect(0, 0, s->width, s->height)} : nullptr;
}

void CDrawContext::flushPlatformContext(void* context) { C(context)->surface->currentPixels(); }

void CDrawContext::deletePlatformContext(void* context) { delete C(context); }

void CDrawContext::applyClip()
{
    if (cr)
        C(cr)->clip = clipRect;
}

// Each path takes the context's line settings when it is made (linePath).
void CDrawContext::applyLine() {}

namespace {
NSBezierPath* linePath(CCoord width, CLineStyle style)
{
    NSBezierPath* path = [NSBezierPath bezierPath];
    [path setLineWidth:(CGFloat)width];
    [path setLineCapStyle:NSButtLineCapStyle];
    [path setLineJoinStyle:NSMiterLineJoinStyle];
    if (style == kLineOnOffDash) {
        const CGFloat dash[] = {3.0, 3.0};
        [path setLineDash:dash count:2 phase:0];
    }
    return path;
}

struct Pool {
    Pool() : pool([[NSAutoreleasePool alloc] init]) {}
    ~Pool() { [pool release]; }
    NSAutoreleasePool* pool;
};
} // namespace

void CDrawContext::lineTo(const CPoint& point)
{
    if (cr) {
        Pool pool;
        CanvasFocus focus(C(cr)->surface, C(cr)->clipBox(), drawMode == kAntialias);
        NSBezierPath* path = linePath(lineWidth, lineStyle);
        [path moveToPoint:centre(C(cr), penLoc.h + offset.h, penLoc.v + offset.v)];
        [path lineToPoint:centre(C(cr), point.h + offset.h, point.v + offset.v)];
        [color(frameColor) set];
        [path stroke];
    }
    penLoc = point;
}

void CDrawContext::drawPolygon(const CPoint* points, long count, const CDrawStyle style)
{
    if (!cr || !points || count < 2)
        return;
    Pool pool;
    CanvasFocus focus(C(cr)->surface, C(cr)->clipBox(), drawMode == kAntialias);
    NSBezierPath* path = linePath(lineWidth, lineStyle);
    [path moveToPoint:centre(C(cr), points[0].h + offset.h, points[0].v + offset.v)];
    for (long i = 1; i < count; ++i)
        [path lineToPoint:centre(C(cr), points[i].h + offset.h, points[i].v + offset.v)];
    if (style != kDrawStroked) {
        [color(fillColor) set];
        [path fill];
    }
    if (style != kDrawFilled) {
        [color(frameColor) set];
        [path stroke];
    }
}

void CDrawContext::drawRect(const CRect& rect, const CDrawStyle style)
{
    if (!cr || rect.isEmpty())
        return;
    Pool pool;
    CanvasFocus focus(C(cr)->surface, C(cr)->clipBox(), drawMode == kAntialias);
    const double l = (double)(rect.left + offset.h), t = (double)(rect.top + offset.v);
    if (style != kDrawStroked) {
        [color(fillColor) set];
        [NSBezierPath fillRect:C(cr)->box(l, t, (double)rect.width(), (double)rect.height())];
    }
    if (style != kDrawFilled) {
        const double half = lineWidth / 2.0;
        NSBezierPath* path = linePath(lineWidth, lineStyle);
        [path appendBezierPathWithRect:C(cr)->box(l + half, t + half, rect.width() - (double)lineWidth,
                                                  rect.height() - (double)lineWidth)];
        [color(frameColor) set];
        [path stroke];
    }
}

void CDrawContext::drawEllipse(const CRect& rect, const CDrawStyle style)
{
    if (!cr || rect.isEmpty())
        return;
    Pool pool;
    CanvasFocus focus(C(cr)->surface, C(cr)->clipBox(), drawMode == kAntialias);
    const double l = (double)(rect.left + offset.h), t = (double)(rect.top + offset.v);
    const double w = rect.width(), h = rect.height();
    if (style != kDrawStroked) {
        [color(fillColor) set];
        [[NSBezierPath bezierPathWithOvalInRect:C(cr)->box(l, t, w, h)] fill];
    }
    if (style != kDrawFilled) {
        const double inset = lineWidth / 2.0;
        NSBezierPath* path = linePath(lineWidth, lineStyle);
        [path appendBezierPathWithOvalInRect:C(cr)->box(l + inset, t + inset, std::max(w - 2 * inset, 1.0),
                                                        std::max(h - 2 * inset, 1.0))];
        [color(frameColor) set];
        [path stroke];
    }
}

void CDrawContext::drawPoint(const CPoint& point, CColor pointColor)
{
    if (!cr)
        return;
    Pool pool;
    CanvasFocus focus(C(cr)->surface, C(cr)->clipBox(), false);
    [color(pointColor) set];
    [NSBezierPath fillRect:C(cr)->box((double)(point.h + offset.h), (double)(point.v + offset.v), 1, 1)];
}

// Fonts are made for each text call from the context's font, size and style.
void CDrawContext::applyFont() {}

CCoord CDrawContext::getStringWidth(const char* string)
{
    if (!cr || !string)
        return 0;
    Pool pool;
    NSDictionary* attributes =
        @{NSFontAttributeName : cocoaFont(font ? font->getName() : nullptr, fontSize > 0 ? fontSize : 12, fontStyle)};
    return (CCoord)std::lround([text(string) sizeWithAttributes:attributes].width);
}

void CDrawContext::drawString(const char* string, const CRect& rect, const short opaque, const CHoriTxtAlign hAlign)
{
    if (!cr || rect.isEmpty())
        return;
    if (opaque)
        drawRect(rect, kDrawFilled);
    if (!string || !*string)
        return;
    double x = 0, y = 0, advance = 0;
    {
        Pool pool;
        NSFont* f = cocoaFont(font ? font->getName() : nullptr, fontSize > 0 ? fontSize : 12, fontStyle);
        NSDictionary* attributes = @{NSFontAttributeName : f, NSForegroundColorAttributeName : color(fontColor)};
        NSString* s = text(string);
        advance = [s sizeWithAttributes:attributes].width;
        const double ascent = [f ascender], descent = -[f descender];
        const double l = (double)(rect.left + offset.h), t = (double)(rect.top + offset.v);
        x = alignedTextLeft(l, (double)rect.width(), advance, hAlign);
        y = centredTextTop(t, (double)rect.height(), ascent, descent) + ascent;
        CanvasFocus focus(C(cr)->surface, C(cr)->clipBox(), true);
        NSRectClip(C(cr)->box(l, t, (double)rect.width(), (double)rect.height()));
        // The point is the bottom left of the line: its baseline lies the
        // descent above.
        [s drawAtPoint:NSMakePoint(std::round(x), C(cr)->surface->height - std::round(y) - descent)
            withAttributes:attributes];
    }
    if (fontStyle & kUnderlineFace)
        underlineText(*this, x, advance, y);
}

void cocoaPaint(void* context, NSImage* image, NSRect from, CCoord x, CCoord y, CCoord w, CCoord h,
                unsigned char alpha)
{
    CocoaContext* c = C(context);
    Pool pool;
    CanvasFocus focus(c->surface, c->clipBox(), false);
    [image drawInRect:c->box((double)x, (double)y, (double)w, (double)h)
             fromRect:from
            operation:NSCompositeSourceOver
             fraction:alpha / 255.0];
}
