// Bitmaps as cairo image surfaces (ARGB32, premultiplied alpha).
#include "CBitmap.h"
#include "ProcessLibraries.h"
#include "RegularFile.h"

#include <cairo.h>

namespace {
cairo_surface_t* S(void* p) { return static_cast<cairo_surface_t*>(p); }

// Cairo asks for exactly the bytes it needs next, so a short read means a truncated file or an I/O
// error, and the decoder must stop.
cairo_status_t readStream(void* closure, unsigned char* data, unsigned int length)
{
    return fread(data, 1, length, static_cast<FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                         : CAIRO_STATUS_READ_ERROR;
}

// Decodes a PNG file opened as every file the kit reads is (a regular file,
// never waiting on a FIFO that replaced it since its header was read);
// null when it cannot be opened.
cairo_surface_t* decodePng(const char* path)
{
    FILE* f = openRegularFileStream(path);
    if (!f)
        return nullptr;
    // Cairo does not return null on failure but a surface in an error state, so loadSurface checks
    // the status as well as null.
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readStream, f);
    fclose(f);
    return s;
}
} // namespace

void* CBitmap::newSurface(CCoord width, CCoord height)
{
    keepCairoLoaded();
    // A negative size would put cairo's surface in an error state; taken as 0 it gives a valid
    // empty surface instead.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width > 0 ? (int)width : 0,
                                                    height > 0 ? (int)height : 0);
    // Cairo's error surface is turned into null here, so that callers need only a null test.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

void CBitmap::deleteSurface(void* surface) { cairo_surface_destroy(S(surface)); }

void* CBitmap::loadSurface(const char* path, uint32_t width, uint32_t height)
{
    cairo_surface_t* loaded = decodePng(path);
    if (!loaded)
        return nullptr;
    // The size must still be the one the caller expects: a file replaced since its header was read
    // does not become a bitmap of another size.
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS ||
        (uint32_t)cairo_image_surface_get_width(loaded) != width ||
        (uint32_t)cairo_image_surface_get_height(loaded) != height) {
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    // Keep one pixel format for every bitmap, whatever the file held.
    cairo_surface_t* s = S(newSurface(width, height));
    if (!s) {
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, loaded, 0, 0);
    // SOURCE overwrites the new pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(loaded);
    return s;
}

bool CBitmap::writeSurface(void* surface, const char* path)
{
    return cairo_surface_write_to_png(S(surface), path) == CAIRO_STATUS_SUCCESS;
}

void* CBitmap::newKeyedSurface() const
{
    cairo_surface_t* src = S(surface);
    // Drawing that cairo still holds back must reach the memory before the pixels are read
    // directly.
    cairo_surface_flush(src);
    cairo_surface_t* dst = S(newSurface(width, height));
    if (!dst)
        return nullptr;
    // Strides count bytes, so each row is found on the byte pointer before the cast to pixels.
    const int ss = cairo_image_surface_get_stride(src), ds = cairo_image_surface_get_stride(dst);
    const unsigned char* sd = cairo_image_surface_get_data(src);
    unsigned char* dd = cairo_image_surface_get_data(dst);
    for (CCoord y = 0; y < height; ++y) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(sd + y * ss);
        uint32_t* out = reinterpret_cast<uint32_t*>(dd + y * ds);
        for (CCoord x = 0; x < width; ++x)
            out[x] = keyPixel(in[x]);
    }
    // Tells cairo that the memory was changed behind its back, so that it drops anything it cached
    // of the surface.
    cairo_surface_mark_dirty(dst);
    return dst;
}

void CBitmap::paintSurface(void* source, void* context, const CRect& destination, const CPoint& offset,
                           unsigned char alpha) const
{
    cairo_t* cr = static_cast<cairo_t*>(context);
    const double x = (double)destination.left, y = (double)destination.top;
    // The clip, operator and source set below last only until the restore, so the next drawing on
    // this context is not affected.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, (double)destination.width(), (double)destination.height());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Places the bitmap's origin so that the pixel at offset lands on the destination's corner:
    // with left 100 and offset.h 30 the origin is at 70, and column 30 falls on 100.
    cairo_set_source_surface(cr, S(source), x - (double)offset.h, y - (double)offset.v);
    // The filter belongs to the pattern that the line above created, so it has to be set after it.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    if (alpha == 255)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha / 255.0);
    cairo_restore(cr);
}

bool CBitmap::readPixel(void* surface, CCoord x, CCoord y, uint32_t& pixel)
{
    cairo_surface_flush(S(surface));
    const unsigned char* data = cairo_image_surface_get_data(S(surface));
    const int stride = cairo_image_surface_get_stride(S(surface));
    // The row is stepped in bytes, the column in 4-byte pixels; x and y must lie inside the
    // surface.
    pixel = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
    return true;
}
