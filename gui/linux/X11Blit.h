// Copies part of a cairo image surface (ARGB32) into an X window.
#pragma once

#include "CGeometry.h"

#include <X11/Xlib.h>

typedef struct _cairo_surface cairo_surface_t;

// Pixels at (rect.left, rect.top) of the image go to the same place in the
// window, through the platform's x11PutPicture (also the message window's).
void x11Blit(Display* display, Window window, cairo_surface_t* image, const CRect& rect);
