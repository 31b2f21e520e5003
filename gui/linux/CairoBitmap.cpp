// Bitmaps as cairo image surfaces (ARGB32, premultiplied alpha).
#include "CBitmap.h"
#include "CDrawContext.h"
#include "Premultiplied.h"
#include "PngHeader.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
cairo_surface_t* S(void* p) { return static_cast<cairo_surface_t*>(p); }

cairo_surface_t* newSurface(CCoord width, CCoord height)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width > 0 ? (int)width : 0,
                                                    height > 0 ? (int)height : 0);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

} // namespace

CBitmap::CBitmap(CCoord w, CCoord h)
{
    surface = newSurface(w, h);
    if (surface) {
        width = w;
        height = h;
    }
}

void CBitmap::release()
{
    if (keyed)
        cairo_surface_destroy(S(keyed));
    if (surface)
        cairo_surface_destroy(S(surface));
    keyed = surface = nullptr;
    width = height = 0;
}

bool CBitmap::loadFromPath(const void* path)
{
    if (!path)
        return false;
    uint32_t w = 0, h = 0;
    if (!pngSize(static_cast<const char*>(path), w, h) || (uint64_t)w * h > (uint64_t)kMaxPixels)
        return false;
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(static_cast<const char*>(path));
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return false;
    }
    // Keep one pixel format for every bitmap, whatever the file held.
    cairo_surface_t* s = newSurface(cairo_image_surface_get_width(loaded), cairo_image_surface_get_height(loaded));
    if (!s) {
        cairo_surface_destroy(loaded);
        return false;
    }
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, loaded, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(loaded);
    release();
    surface = s;
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
    return true;
}

bool CBitmap::writeToPath(const void* path) const
{
    if (!surface || !path)
        return false;
    return cairo_surface_write_to_png(S(surface), static_cast<const char*>(path)) == CAIRO_STATUS_SUCCESS;
}

void CBitmap::setTransparentColor(const CColor color)
{
    transparentColor = color;
    hasTransparentColor = true;
    if (keyed)
        cairo_surface_destroy(S(keyed));
    keyed = nullptr;
}

void CBitmap::setNoAlpha(bool state)
{
    noAlpha = state;
    if (keyed)
        cairo_surface_destroy(S(keyed));
    keyed = nullptr;
}

// The surface to draw from: the pixels themselves, or a copy with the
// colour key removed (and the alpha made opaque for no-alpha bitmaps).
void* CBitmap::drawableSurface()
{
    if (!surface)
        return nullptr;
    if (!hasTransparentColor && !noAlpha)
        return surface;
    if (keyed)
        return keyed;
    cairo_surface_t* src = S(surface);
    cairo_surface_flush(src);
    cairo_surface_t* dst = newSurface(width, height);
    if (!dst)
        return surface;
    const int ss = cairo_image_surface_get_stride(src), ds = cairo_image_surface_get_stride(dst);
    const unsigned char* sd = cairo_image_surface_get_data(src);
    unsigned char* dd = cairo_image_surface_get_data(dst);
    for (CCoord y = 0; y < height; ++y) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(sd + y * ss);
        uint32_t* out = reinterpret_cast<uint32_t*>(dd + y * ds);
        for (CCoord x = 0; x < width; ++x) {
            CColor c;
            unpremultiply(in[x], c);
            uint32_t px = in[x];
            if (hasTransparentColor && c.alpha != 0 && c.red == transparentColor.red &&
                c.green == transparentColor.green && c.blue == transparentColor.blue)
                px = 0;
            else if (noAlpha && c.alpha != 0)
                px = 0xFF000000u | ((uint32_t)c.red << 16) | ((uint32_t)c.green << 8) | c.blue;
            out[x] = px;
        }
    }
    cairo_surface_mark_dirty(dst);
    keyed = dst;
    return keyed;
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset, unsigned char alpha)
{
    if (!context || rect.isEmpty())
        return;
    cairo_surface_t* s = S(drawableSurface());
    cairo_t* cr = static_cast<cairo_t*>(context->getPlatformContext());
    if (!s || !cr)
        return;
    const double x = (double)(rect.left + context->offset.h), y = (double)(rect.top + context->offset.v);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, (double)rect.width(), (double)rect.height());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, s, x - (double)offset.h, y - (double)offset.v);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    if (alpha == 255)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha / 255.0);
    cairo_restore(cr);
}

bool CBitmap::getPixel(CCoord x, CCoord y, CColor& color) const
{
    if (!surface || x < 0 || y < 0 || x >= width || y >= height)
        return false;
    cairo_surface_flush(S(surface));
    const unsigned char* data = cairo_image_surface_get_data(S(surface));
    const int stride = cairo_image_surface_get_stride(S(surface));
    unpremultiply(reinterpret_cast<const uint32_t*>(data + y * stride)[x], color);
    return true;
}
