// Drawing contexts on cairo. Integer coordinates address pixels; lines are
// stroked through pixel centres, fills cover whole pixels.
#include "CDrawContext.h"
#include "CBitmap.h"
#include "KitText.h"
#include "TextLine.h"

#include <cairo.h>

#include <string>

#include <cmath>

namespace {
cairo_t* C(void* p) { return static_cast<cairo_t*>(p); }

void source(cairo_t* cr, const CColor& c)
{
    // Colour parts from 0 to 255 become cairo's range of 0 to 1.
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// cairo_fill, like cairo_stroke below, also clears the path, so the next shape starts from
// nothing.
void fillWith(cairo_t* cr, const CColor& c)
{
    source(cr, c);
    cairo_fill(cr);
}

void strokeWith(cairo_t* cr, const CColor& c)
{
    source(cr, c);
    cairo_stroke(cr);
}
} // namespace

// Without a surface the result is null, which the drawing methods test as cr before they touch
// cairo. The new context holds its own reference to the surface.
void* CDrawContext::newPlatformContext(CBitmap* target)
{
    cairo_surface_t* s = static_cast<cairo_surface_t*>(target->getPlatformSurface());
    return s ? cairo_create(s) : nullptr;
}

// Brings pending drawing into the surface's memory, so that code reading the pixels directly sees
// it.
void CDrawContext::flushPlatformContext(void* context) { cairo_surface_flush(cairo_get_target(C(context))); }

void CDrawContext::deletePlatformContext(void* context) { cairo_destroy(C(context)); }

void CDrawContext::applyClip()
{
    if (!cr)
        return;
    // cairo_clip can only narrow the current clip, so the old one is dropped first. clipRect is
    // used without the offset that the drawing methods add.
    cairo_reset_clip(C(cr));
    cairo_rectangle(C(cr), (double)clipRect.left, (double)clipRect.top, (double)clipRect.width(),
                    (double)clipRect.height());
    cairo_clip(C(cr));
}

// Puts the whole line state into cairo before a shape is drawn, so changes to mode, width or style
// need no cairo call of their own. cr must not be null.
void CDrawContext::applyLine()
{
    cairo_t* c = C(cr);
    cairo_set_antialias(c, drawMode == kAntialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(c, (double)lineWidth);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_MITER);
    if (lineStyle == kLineOnOffDash) {
        const double dash[] = {3.0, 3.0};
        cairo_set_dash(c, dash, 2, 0);
    } else {
        // An empty pattern turns off dashes left from an earlier line.
        cairo_set_dash(c, nullptr, 0, 0);
    }
    cairo_set_operator(c, CAIRO_OPERATOR_OVER);
}

void CDrawContext::lineTo(const CPoint& point)
{
    if (cr) {
        applyLine();
        // Half a pixel moves the line onto pixel centres: a line one wide at y 10 runs along 10.5
        // and covers exactly row 10.
        const double ox = offset.h + 0.5, oy = offset.v + 0.5;
        cairo_move_to(C(cr), penLoc.h + ox, penLoc.v + oy);
        cairo_line_to(C(cr), point.h + ox, point.v + oy);
        strokeWith(C(cr), frameColor);
    }
    // The pen moves even without a platform context, so a chain of lineTo calls keeps its
    // position.
    penLoc = point;
}

void CDrawContext::drawPolygon(const CPoint* points, long count, const CDrawStyle style)
{
    if (!cr || !points || count < 2)
        return;
    applyLine();
    const double ox = offset.h + 0.5, oy = offset.v + 0.5;
    // The path is not closed. A fill closes it by itself, but the outline has a last side only if
    // the caller repeats the first point.
    cairo_move_to(C(cr), points[0].h + ox, points[0].v + oy);
    for (long i = 1; i < count; ++i)
        cairo_line_to(C(cr), points[i].h + ox, points[i].v + oy);
    if (style != kDrawStroked) {
        source(C(cr), fillColor);
        // Keeps the path for the stroke that follows, which a plain fill would have cleared.
        if (style == kDrawFilledAndStroked)
            cairo_fill_preserve(C(cr));
        else
            cairo_fill(C(cr));
    }
    if (style != kDrawFilled)
        strokeWith(C(cr), frameColor);
}

void CDrawContext::drawRect(const CRect& rect, const CDrawStyle style)
{
    if (!cr || rect.isEmpty())
        return;
    applyLine();
    const double l = (double)(rect.left + offset.h), t = (double)(rect.top + offset.v);
    if (style != kDrawStroked) {
        cairo_rectangle(C(cr), l, t, (double)rect.width(), (double)rect.height());
        fillWith(C(cr), fillColor);
    }
    if (style != kDrawFilled) {
        // The outline is inset by half its width to stay inside the rectangle: from 10 to 20 with
        // width 1 the path runs from 10.5 to 19.5 and covers 10 to 20.
        const double half = lineWidth / 2.0;
        cairo_rectangle(C(cr), l + half, t + half, rect.width() - (double)lineWidth,
                        rect.height() - (double)lineWidth);
        strokeWith(C(cr), frameColor);
    }
}

void CDrawContext::drawEllipse(const CRect& rect, const CDrawStyle style)
{
    if (!cr || rect.isEmpty())
        return;
    applyLine();
    const double w = rect.width(), h = rect.height();
    const double cx = rect.left + offset.h + w / 2.0, cy = rect.top + offset.v + h / 2.0;
    // Builds a unit circle under a scale to get the ellipse. The scale is undone before the
    // stroke, as it would otherwise stretch the pen as well; the path keeps its shape.
    auto path = [&](double inset) {
        cairo_save(C(cr));
        cairo_translate(C(cr), cx, cy);
        // A radius of zero or less becomes 0.5, because a zero scale would put the cairo context
        // into a lasting error state. Width 1 with inset 0.5 is such a case.
        cairo_scale(C(cr), (w - 2 * inset) / 2.0 > 0 ? (w - 2 * inset) / 2.0 : 0.5,
                    (h - 2 * inset) / 2.0 > 0 ? (h - 2 * inset) / 2.0 : 0.5);
        cairo_new_path(C(cr));
        cairo_arc(C(cr), 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(C(cr));
    };
    if (style != kDrawStroked) {
        path(0);
        fillWith(C(cr), fillColor);
    }
    if (style != kDrawFilled) {
        path(lineWidth / 2.0);
        strokeWith(C(cr), frameColor);
    }
}

void CDrawContext::drawPoint(const CPoint& point, CColor color)
{
    if (!cr)
        return;
    cairo_set_operator(C(cr), CAIRO_OPERATOR_OVER);
    cairo_rectangle(C(cr), (double)(point.h + offset.h), (double)(point.v + offset.v), 1, 1);
    fillWith(C(cr), color);
}

void CDrawContext::applyFont()
{
    // Without a font or a positive size, Arial and 12 stand in. Measuring and drawing both come
    // through here, so that they agree.
    cairo_select_font_face(C(cr), font ? font->getName() : "Arial",
                           (fontStyle & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           (fontStyle & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(C(cr), fontSize > 0 ? (double)fontSize : 12.0);
}

CCoord CDrawContext::getStringWidth(const char* string)
{
    if (!cr || !string)
        return 0;
    applyFont();
    cairo_text_extents_t ext;
    cairo_text_extents(C(cr), validUtf8(string).c_str(), &ext);
    // The advance, unlike the inked extents, counts spaces at the ends.
    return (CCoord)std::lround(ext.x_advance);
}

void CDrawContext::drawString(const char* string, const CRect& rect, const short opaque,
                              const CHoriTxtAlign hAlign)
{
    if (!cr || rect.isEmpty())
        return;
    cairo_t* c = C(cr);
    // The background is filled before the text is looked at, so an empty or null string still
    // clears its rectangle to the fill colour.
    if (opaque) {
        CDrawStyle keep = kDrawFilled;
        drawRect(rect, keep);
    }
    if (!string || !*string)
        return;
    const std::string text = validUtf8(string);
    applyFont();
    cairo_text_extents_t ext;
    cairo_text_extents(c, text.c_str(), &ext);
    cairo_font_extents_t fe;
    cairo_font_extents(c, &fe);
    const double l = (double)(rect.left + offset.h), t = (double)(rect.top + offset.v);
    const double x = alignedTextLeft(l, (double)rect.width(), ext.x_advance, hAlign);
    // In a box 20 high with ascent 9 and descent 3 the line starts 4 below the top and its
    // baseline is at 13.
    const double y = centredTextTop(t, (double)rect.height(), fe.ascent, fe.descent) + fe.ascent;
    cairo_save(c);
    cairo_rectangle(c, l, t, (double)rect.width(), (double)rect.height());
    cairo_clip(c);
    cairo_set_operator(c, CAIRO_OPERATOR_OVER);
    source(c, fontColor);
    cairo_move_to(c, std::round(x), std::round(y));
    cairo_show_text(c, text.c_str());
    cairo_restore(c);
    // Drawn after the restore, so the clip to the text's rectangle no longer applies. x and y
    // already hold the offset, which underlineText takes off again because lineTo adds it.
    if (fontStyle & kUnderlineFace)
        underlineText(*this, x, ext.x_advance, y);
}
