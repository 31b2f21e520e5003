#include "X11PutPicture.h"

#include <X11/Xutil.h>
#include <cairo-xlib.h>

#include <algorithm>

void x11PutPicture(Display* display, Window window, cairo_surface_t* image, int left, int top, int width, int height)
{
    if (!image)
        return;
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + width, w), y1 = std::min(top + height, h);
    if (x1 <= x0 || y1 <= y0)
        return;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if ((depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
        visual->blue_mask == 0xFF && ImageByteOrder(display) == LSBFirst) {
        XImage* img = XCreateImage(display, visual, (unsigned)depth, ZPixmap, 0,
                                   reinterpret_cast<char*>(cairo_image_surface_get_data(image)), (unsigned)w,
                                   (unsigned)h, 32, cairo_image_surface_get_stride(image));
        const bool sent = img && img->bits_per_pixel == 32;
        if (sent) {
            GC gc = XCreateGC(display, window, 0, nullptr);
            XPutImage(display, window, gc, img, x0, y0, x0, y0, (unsigned)(x1 - x0), (unsigned)(y1 - y0));
            XFreeGC(display, gc);
        }
        if (img) {
            img->data = nullptr; // the surface keeps its pixels
            XDestroyImage(img);
        }
        if (sent) {
            XFlush(display);
            return;
        }
    }
    cairo_surface_t* target = cairo_xlib_surface_create(display, window, visual, w, h);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    XFlush(display);
}
