/*
 * Clips the rectangle to the image, then takes one of two ways to the window: the image's own
 * memory through XPutImage if the screen's pixel layout matches, or else a cairo paint that
 * converts. Both end with a flush, so the pixels leave without waiting for a later X call.
 */
#include "X11Blit.h"

#include <X11/Xutil.h>
#include <cairo-xlib.h>

void x11Blit(Display* display, Window window, cairo_surface_t* image, const CRect& r)
{
    if (!image || r.isEmpty())
        return;
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    CRect rect = r;
    rect.bound(CRect(0, 0, w, h));
    if (rect.isEmpty())
        return;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    // Together these tests mean that a 32-bit pixel has blue in its lowest byte and red in its
    // third, as a little-endian ARGB32 surface does.
    if ((depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
        visual->blue_mask == 0xFF && ImageByteOrder(display) == LSBFirst) {
        XImage* img = XCreateImage(display, visual, (unsigned)depth, ZPixmap, 0,
                                   reinterpret_cast<char*>(cairo_image_surface_get_data(image)), (unsigned)w,
                                   (unsigned)h, 32, cairo_image_surface_get_stride(image));
        // A 24-bit depth may also be stored in 3 bytes per pixel, which would not fit the
        // surface's rows.
        if (img && img->bits_per_pixel == 32) {
            GC gc = XCreateGC(display, window, 0, nullptr);
            XPutImage(display, window, gc, img, (int)rect.left, (int)rect.top, (int)rect.left, (int)rect.top,
                      (unsigned)rect.width(), (unsigned)rect.height());
            XFreeGC(display, gc);
            img->data = nullptr; // the surface keeps its pixels
            XDestroyImage(img);
            XFlush(display);
            return;
        }
        if (img) {
            // XDestroyImage frees data as well, and that memory belongs to the surface.
            img->data = nullptr;
            XDestroyImage(img);
        }
    }
    cairo_surface_t* target = cairo_xlib_surface_create(display, window, visual, w, h);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, (double)rect.left, (double)rect.top, (double)rect.width(), (double)rect.height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    XFlush(display);
}
