/*
 * Passes a rectangle to x11PutPicture as position and size, skipping an empty one.
 */
#include "X11Blit.h"

#include "X11PutPicture.h"

void x11Blit(Display* display, Window window, cairo_surface_t* image, const CRect& r)
{
    if (r.isEmpty())
        return;
    x11PutPicture(display, window, image, (int)r.left, (int)r.top, (int)r.width(), (int)r.height());
}
